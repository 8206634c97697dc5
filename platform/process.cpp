/*
 * Starts host programs from Windows-form command lines, then waits for them or lets them go.
 * StartProcess splits the line, maps the program and the working folder from engine paths to host
 * paths, and spawns the program with the current environment. The returned id is the host process
 * id, which is later passed to WaitProcess or ReleaseProcess to collect the child.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace {

// Quotes switch grouping on and off and are themselves removed. The any flag lets "" stand as an
// empty argument, while runs of spaces add nothing. Example: a "b c" "" gives "a", "b c" and "",
// and x"y z" gives "xy z".
std::vector<std::string> SplitArguments(const std::string& line) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current.push_back(c);
            any = true;
        }
    }
    if (any) out.push_back(current);
    return out;
}

}  // namespace

DWORD StartProcess(const std::string& commandLine, const std::string& workingFolder) {
    std::vector<std::string> arguments = SplitArguments(commandLine);
    if (arguments.empty()) return 0;
    std::string program;
    if (!ResolveHostPath(arguments[0], program)) return 0;
    arguments[0] = program;
    std::string folder;
    if (!workingFolder.empty() && !ResolveHostPath(workingFolder, folder)) return 0;
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of folder happens only in the child, so this process keeps its own current
    // folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // 0 reports failure, since a started child always has a positive id.
    return result == 0 && pid > 0 ? static_cast<DWORD>(pid) : 0;
}

bool WaitProcess(DWORD processId, int* exitCode) {
    int status = 0;
    pid_t done;
    // The wait is retried when a signal interrupts it, because the end signals are caught and a
    // handled signal interrupts waitpid.
    while ((done = waitpid(static_cast<pid_t>(processId), &status, 0)) < 0 && errno == EINTR) {
    }
    if (done < 0) return false;
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void ReleaseProcess(DWORD processId) {
    // The detached thread waits for the child so that the ended child is collected and does not
    // linger as a zombie; its exit status is thrown away.
    std::thread([processId] { WaitProcess(processId, nullptr); }).detach();
}
