/*
 * Holds the single published application pointer and the free readers around it. Each reader loads
 * the atomic pointer and returns an empty value (null, 0, empty string or default settings) when
 * none is published. The constructor fills settings, counters and arguments before publishing
 * itself, then runs the start hooks. The destructor stops registered threads, runs the end hooks
 * and unpublishes only itself. Start and end hooks sit in a mutex-guarded registry, and each list
 * is emptied when it runs.
 */
#include "update/application.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/folders.h"
#include "platform/system.h"
#include "update/blend_tables.h"
#include "update/debug_log.h"
#include "update/thread.h"

namespace trevlin {

namespace {

// Set unconditionally by each constructor, so a later application object replaces an earlier one.
std::atomic<CApplication*> g_Application{nullptr};

struct SHooks {
    std::mutex lock;
    std::vector<std::shared_ptr<std::function<void()>>> start;
    std::vector<std::shared_ptr<std::function<void()>>> end;
};

SHooks& Hooks() {
    static SHooks hooks;
    return hooks;
}

// The list is swapped out under the lock and run outside it, so a hook may call AddStartHook or
// AddEndHook without blocking on the non-recursive mutex. Hooks added meanwhile wait for the next
// run, and empty functions are skipped.
void RunAndForget(std::vector<std::shared_ptr<std::function<void()>>>& list) {
    std::vector<std::shared_ptr<std::function<void()>>> running;
    {
        std::lock_guard<std::mutex> lock(Hooks().lock);
        running.swap(list);
    }
    for (auto& hook : running)
        if (hook && *hook) (*hook)();
}

struct SCounter {
    const char* object;
    bool processInstance;
    const char* counter;
};
// The row number is the counter number passed to ReadCounter, and the Get readers below use the
// same order (0 total processor time through 9 peak virtual bytes). Rows marked true are
// registered under this process's instance name.
constexpr SCounter kCounters[10] = {
    {"Processor", false, "% Processor Time"}, {"Memory", false, "Available Bytes"},
    {"Process", true, "% Processor Time"},    {"Process", true, "Handle Count"},
    {"Process", true, "Thread Count"},        {"Process", true, "Working Set"},
    {"Process", true, "Working Set Peak"},    {"Process", true, "Private Bytes"},
    {"Process", true, "Virtual Bytes"},       {"Process", true, "Virtual Bytes Peak"},
};

std::uint64_t Counter(int which) {
    CApplication* app = g_Application.load();
    return app ? app->ReadCounter(which) : 0;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> arguments;
    std::size_t i = 0, end = line.find('\0');
    if (end == std::string::npos) end = line.size();
    // Scanning stops at the first NUL. Example: "C:\a b\x.exe" -v gives C:\a b\x.exe and -v, while
    // a followed by two spaces and b gives a, an empty argument, and b.
    while (i < end) {
        if (line[i] == '"') {
            std::size_t close = i + 1;
            while (close < end && !(line[close] == '"' && (close + 1 == end || line[close + 1] == ' '))) ++close;
            if (close < end) {
                arguments.push_back(line.substr(i + 1, close - i - 1));
                i = close + 1;
                if (i < end) ++i;  // the space after the closing quote
            } else {
                // With no closing quote, the rest of the line, opening quote included, becomes one
                // argument.
                arguments.push_back(line.substr(i, end - i));
                i = end;
            }
        } else {
            std::size_t space = line.find(' ', i);
            if (space == std::string::npos || space > end) space = end;
            arguments.push_back(line.substr(i, space - i));
            i = space < end ? space + 1 : end;
        }
    }
    return arguments;
}

CApplication::CApplication(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand)
    : m_Instance(instance), m_PrevInstance(previousInstance), m_CommandLine(commandLine), m_ShowCommand(showCommand) {
    m_Settings.Load("cfg\\init.ini");
    // Counters are registered and arguments split before g_Application is set, so readers called
    // from the start hooks already see them. With this build's counter query every handle is -1
    // and every counter reads 0.
    m_Counters.Open();
    // A null command line gives no arguments.
    m_Arguments = SplitCommandLine(commandLine ? commandLine : "");
    std::string process = m_Counters.GetProcessInstanceName();
    for (int i = 0; i < 10; ++i)
        m_CounterHandles[i] = m_Counters.AddCounter(kCounters[i].object, kCounters[i].processInstance ? process.c_str() : "",
                                                    kCounters[i].counter);
    m_Counters.Collect();
    g_Application = this;
    RunAndForget(Hooks().start);
    BuildBlendTables();
    // With the debug log on, the debug window (when it is on) is started if
    // need be and its list emptied for this run.
    if (IsDebugLogEnabled()) ClearDebugWindow();
    // The program's folder becomes the current one.
    std::string module = GetModuleFileName();
    std::size_t slash = module.rfind('\\');
    if (slash != std::string::npos) SetCurrentDirectoryA(module.substr(0, slash + 1).c_str());
}

CApplication::~CApplication() {
    GetThreadRegistry().StopAll();
    RunAndForget(Hooks().end);
    CApplication* self = this;
    // Clears the pointer only if it still points here, so a newer application object stays
    // published.
    g_Application.compare_exchange_strong(self, nullptr);
    m_Counters.Close();
}

std::uint64_t CApplication::ReadCounter(int which) const {
    // Out-of-range numbers and counters that failed to register (negative handles) read as 0.
    if (which < 0 || which >= 10 || m_CounterHandles[which] < 0) return 0;
    return m_Counters.Read64(m_CounterHandles[which]);
}

HINSTANCE GetInstanceHandle() {
    CApplication* app = g_Application.load();
    return app ? app->GetInstance() : nullptr;
}
HINSTANCE GetPrevInstanceHandle() {
    CApplication* app = g_Application.load();
    return app ? app->GetPrevInstance() : nullptr;
}
const char* GetCommandLineText() {
    CApplication* app = g_Application.load();
    return app ? app->GetCommandLineText() : nullptr;
}
int GetShowCommand() {
    CApplication* app = g_Application.load();
    return app ? app->GetShowCommand() : 0;
}
int GetArgumentCount() {
    CApplication* app = g_Application.load();
    return app ? static_cast<int>(app->GetArguments().size()) : 0;
}
std::string GetArgument(int index) {
    CApplication* app = g_Application.load();
    if (!app || index < 0 || index >= static_cast<int>(app->GetArguments().size())) return {};
    return app->GetArguments()[static_cast<std::size_t>(index)];
}
CSettings GetSettings() {
    CApplication* app = g_Application.load();
    return app ? app->GetSettings() : CSettings();
}
std::string GetSetting(const std::string& key) {
    CApplication* app = g_Application.load();
    return app ? app->GetSettings().GetSetting(key) : std::string();
}
// The 32-bit readers truncate the 64-bit counter value.
std::uint32_t GetTotalProcessorTime() { return static_cast<std::uint32_t>(Counter(0)); }
std::uint64_t GetAvailableMemory() { return Counter(1); }
std::uint32_t GetProcessProcessorTime() { return static_cast<std::uint32_t>(Counter(2)); }
std::uint32_t GetProcessHandleCount() { return static_cast<std::uint32_t>(Counter(3)); }
std::uint32_t GetProcessThreadCount() { return static_cast<std::uint32_t>(Counter(4)); }
std::uint64_t GetProcessWorkingSet() { return Counter(5); }
std::uint64_t GetProcessWorkingSetPeak() { return Counter(6); }
std::uint64_t GetProcessPrivateBytes() { return Counter(7); }
std::uint64_t GetProcessVirtualBytes() { return Counter(8); }
std::uint64_t GetProcessVirtualBytesPeak() { return Counter(9); }
std::uint32_t GetGdiObjectCount() { return 0; }
std::uint32_t GetUserObjectCount() { return 0; }

// A start hook added after the application object is built runs only when another one is built.
void AddStartHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(Hooks().lock);
    Hooks().start.push_back(std::make_shared<std::function<void()>>(std::move(hook)));
}

void AddEndHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(Hooks().lock);
    Hooks().end.push_back(std::make_shared<std::function<void()>>(std::move(hook)));
}

}  // namespace trevlin
