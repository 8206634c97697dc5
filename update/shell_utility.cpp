/*
 * Provides the framework's shell services on a POSIX desktop by running host programs: pkexec for
 * elevated starts, xdg-open for opening documents and gsettings for the background. Each program
 * is found on PATH by FindHostProgram and given host paths converted from engine paths. Program
 * starts go through Start, which can wait for the process. File choosers go through
 * ChooseFilePath, which puts the current folder back afterwards.
 */
#include "update/shell_utility.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/running_programs.h"
#include "platform/window.h"
#include "platform/window_controls.h"
#include "update/folder_utility.h"
#include "update/path_utility.h"
#include "update/system_utility.h"

namespace trevlin {

namespace {

// Systems above this code start elevated programs through the shell.
constexpr int kElevatingVersion = 10;

// Quotes path only when it is not already quoted and names an existing file rather than a folder.
// A folder, a missing path or a command line already carrying arguments is returned as given; an
// existing /games/a b.exe becomes "/games/a b.exe".
std::string Quoted(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (!path.empty() && path[0] != '"' && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "\"" + path + "\"";
    return path;
}

// The host form of an engine path (relative ones from the current folder).
std::string HostOf(const std::string& path) {
    std::string host;
    // A failed conversion gives the engine path back unchanged.
    if (!EngineToHostPath(GetFullPath(path), host)) return path;
    return host;
}

// A file URI for a host path: every byte but the unreserved ones and '/' escaped.
std::string FileUri(const std::string& host) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : host) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

// The chooser with the current folder kept as it was: choosing may move it.
std::string ChooseFilePath(bool save, HWND owner, const std::string& filter, const std::string& defaultExtension,
                           const std::string& initialFolder, const std::string& initialFile,
                           const std::string& title) {
    SFileChooserRequest request;
    request.save = save;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    // Made full here, while the current folder is still the caller's.
    request.initialFolder = GetFullPath(initialFolder);
    request.initialFile = initialFile;
    request.title = title;
    // Read before the chooser opens and restored after it closes, whether a file was chosen or
    // not; an empty reading is not restored.
    const std::string current = GetCurrentFolder();
    std::string path;
    const bool chosen = ChooseFile(owner, request, path);
    if (!current.empty()) SetCurrentFolder(current);
    return chosen ? path : std::string();
}

DWORD Start(const std::string& commandLine, bool wait, const std::string& workingFolder) {
    DWORD process = StartProcess(commandLine, workingFolder);
    // Waits only when a process started; the result is 0 when the start failed.
    if (process && wait) WaitProcess(process, nullptr);
    return process;
}

}  // namespace

void PumpMessages() { PumpDialogMessages(nullptr); }

void PumpDialogMessages(HWND dialog) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessageA consumes the messages the dialog handles itself, so they must not be
        // translated and dispatched a second time.
        if (dialog && IsDialogMessageA(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

DWORD RunProgramGetProcess(const std::string& path, bool wait, const std::string& workingFolder) {
    if (path.empty()) return 0;
    return Start(Quoted(path), wait, workingFolder);
}

std::string FindHostProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH, the search falls back to the two standard binary folders.
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets the last entry, which has no ':' after it, be read. For "/usr/bin::/bin" the
    // loop gives /usr/bin, then an empty entry that is skipped, then /bin, after which start
    // passes the size.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            // The first executable match in PATH order wins and is returned as an engine path.
            if (access(candidate.c_str(), X_OK) == 0) return HostToEnginePath(candidate);
        }
        start = end + 1;
    }
    return {};
}

bool RunProgramElevated(const std::string& path, bool wait, const std::string& workingFolder,
                        const std::string& arguments) {
    if (path.empty()) return false;
    std::string commandLine = Quoted(path);
    if (!arguments.empty()) commandLine += " " + arguments;
    // GetWindowsVersion reports 11, which is above 10, so this host always looks for pkexec first.
    // It falls back to the plain start only when pkexec is not found.
    if (GetWindowsVersion() > kElevatingVersion) {
        std::string pkexec = FindHostProgram("pkexec");
        // pkexec takes a host path and starts in the root's home: the working
        // folder and the program are given as they are on the host.
        if (!pkexec.empty()) {
            // A path that is already quoted is passed on as it is, without the HostOf conversion.
            std::string program = path[0] == '"' ? path : "\"" + HostOf(path) + "\"";
            std::string elevated = "\"" + pkexec + "\" " + program;
            if (!arguments.empty()) elevated += " " + arguments;
            return Start(elevated, wait, workingFolder) != 0;
        }
    }
    return Start(commandLine, wait, workingFolder) != 0;
}

bool ShellOpen(HWND, const std::string& path, const std::string&) {
    std::string opener = FindHostProgram("xdg-open");
    if (opener.empty() || path.empty()) return false;
    std::string host = HostOf(path);
    DWORD process = StartProcess("\"" + opener + "\" \"" + host + "\"", "");
    if (!process) return false;
    // The opener is not waited for; its process is released and left running.
    ReleaseProcess(process);
    return true;
}

std::uint64_t GetDiskFreeSpace64(const std::string& root) {
    std::uint64_t available = 0;
    // A failed query and a full disk both give 0.
    return GetDiskFreeBytes(root.c_str(), available) ? available : 0;
}

bool IsAdministrator() {
    // Read once from the effective user id, so a setuid-root program counts as the administrator.
    static const bool administrator = geteuid() == 0;
    return administrator;
}

std::string GetOpenFilePath(HWND owner, const std::string& filter, const std::string& defaultExtension,
                            const std::string& initialFolder, const std::string& initialFile,
                            const std::string& title) {
    return ChooseFilePath(false, owner, filter, defaultExtension, initialFolder, initialFile, title);
}

std::string GetSavePath(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        const std::string& initialFolder, const std::string& initialFile, const std::string& title) {
    return ChooseFilePath(true, owner, filter, defaultExtension, initialFolder, initialFile, title);
}

bool ActivateRunningProgram(const std::string& programPath) {
    // Only the file part is matched. A path ending in a separator has an empty last part and is
    // refused.
    std::vector<std::string> parts = SplitPathComponents(SlashToBackslash(programPath));
    if (parts.empty() || parts.back().empty()) return false;
    return ActivateProgramWindow(parts.back());
}

bool SetWallpaper(const std::string& path) {
    std::string gsettings = FindHostProgram("gsettings");
    if (gsettings.empty() || path.empty()) return false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    std::string host;
    if (!ResolveHostPath(GetFullPath(path), host)) return false;
    // The URI is plain ASCII, so it passes through the command line unchanged.
    const std::string uri = FileUri(host);
    auto set = [&](const char* key) {
        DWORD process = StartProcess("\"" + gsettings + "\" set org.gnome.desktop.background " + key + " " + uri, "");
        int exitCode = -1;
        // Success needs the process to start, the wait to succeed and the exit code to be 0.
        return process && WaitProcess(process, &exitCode) && exitCode == 0;
    };
    if (!set("picture-uri")) return false;
    // Older desktops have no dark picture: the light one is what counts.
    set("picture-uri-dark");
    return true;
}

std::string BrowseForFolder(HWND owner, const std::string& initialFolder, const std::string& title) {
    std::string path = initialFolder;
    // path goes in as the starting folder and comes back as the choice; a cancel returns empty
    // rather than the starting folder.
    if (!ChooseFolderDialog(owner, title, path)) return {};
    return path;
}

}  // namespace trevlin
