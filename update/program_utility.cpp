/*
 * Starts a program through the platform process layer, either waiting for it or releasing its
 * handle.
 */
#include "update/program_utility.h"

#include "platform/files.h"
#include "platform/process.h"

namespace trevlin {

bool RunProgram(const std::string& path, bool wait, const std::string& workingFolder) {
    if (path.empty()) return false;
    std::string commandLine = path;
    DWORD attributes = GetFileAttributesA(path.c_str());
    // An existing file's path is quoted so spaces cannot split it; an already quoted path or a
    // command line passes unchanged.
    if (path[0] != '"' && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        commandLine = "\"" + path + "\"";
    DWORD process = StartProcess(commandLine, workingFolder);
    if (!process) return false;
    if (wait)
        WaitProcess(process, nullptr);
    else
        ReleaseProcess(process);
    return true;
}

}  // namespace trevlin
