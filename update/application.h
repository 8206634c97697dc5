// The framework's process-wide application object, built once by a program
// from its entry arguments: it loads "cfg\init.ini", splits the command line,
// registers the performance counters, runs the start hooks, builds the blend
// tables and makes the program's folder the current one; its destructor stops
// the framework's threads and runs the end hooks. The update tool never builds
// it: every reader then gives its empty answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "update/settings.h"

namespace trevlin {

// The performance counters of this build: none is available.
class CPerfCounterQuery {
public:
    void Open() {}
    void Close() {}
    int AddCounter(const char*, const char*, const char*) { return -1; }
    void Collect() {}
    std::uint32_t Read32(int) const { return 0; }
    std::uint64_t Read64(int) const { return 0; }
    double ReadFloat(int) const { return 0; }
    bool IsAvailable() const { return false; }
    std::string GetProcessInstanceName() const { return {}; }
};

class CApplication {
public:
    CApplication(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand);
    ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    HINSTANCE GetInstance() const { return m_Instance; }
    HINSTANCE GetPrevInstance() const { return m_PrevInstance; }
    const char* GetCommandLineText() const { return m_CommandLine; }
    int GetShowCommand() const { return m_ShowCommand; }
    const CSettings& GetSettings() const { return m_Settings; }
    const std::vector<std::string>& GetArguments() const { return m_Arguments; }
    std::uint64_t ReadCounter(int which) const;

private:
    HINSTANCE m_Instance;
    HINSTANCE m_PrevInstance;
    const char* m_CommandLine;
    int m_ShowCommand;
    CSettings m_Settings;
    CPerfCounterQuery m_Counters;
    int m_CounterHandles[10];
    std::vector<std::string> m_Arguments;
};

// Splits a command line: argument 0 is the program path as written; a token
// in double quotes runs to a quote followed by a space or the end; any other
// token runs to the next space, and each space that starts a token is an empty
// argument.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Readers of the live application object (empty answers without one).
HINSTANCE GetInstanceHandle();
HINSTANCE GetPrevInstanceHandle();
const char* GetCommandLineText();
int GetShowCommand();
int GetArgumentCount();
std::string GetArgument(int index);
CSettings GetSettings();
std::string GetSetting(const std::string& key);
std::uint32_t GetTotalProcessorTime();
std::uint64_t GetAvailableMemory();
std::uint32_t GetProcessProcessorTime();
std::uint32_t GetProcessHandleCount();
std::uint32_t GetProcessThreadCount();
std::uint64_t GetProcessWorkingSet();
std::uint64_t GetProcessWorkingSetPeak();
std::uint64_t GetProcessPrivateBytes();
std::uint64_t GetProcessVirtualBytes();
std::uint64_t GetProcessVirtualBytesPeak();
// The host keeps no count of GDI or window objects.
std::uint32_t GetGdiObjectCount();
std::uint32_t GetUserObjectCount();

// Hooks run by the application object: start hooks when it is built (then
// forgotten), end hooks when it goes.
void AddStartHook(std::function<void()> hook);
void AddEndHook(std::function<void()> hook);

}  // namespace trevlin
