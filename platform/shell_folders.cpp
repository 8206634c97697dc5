/*
 * Maps shell folder ids to host XDG folders, makes them on request, and returns them as engine
 * paths short enough for a MAX_PATH buffer.
 */
#include "platform/shell_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/desktop_folder.h"
#include "platform/paths.h"

namespace {

// Only absolute values count: a relative XDG_DATA_HOME falls back to HOME, and a missing or
// relative HOME gives an empty path, which the callers treat as failure.
std::string HostDataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    std::string path = home;
    if (path.back() != '/') path += '/';
    return path + ".local/share";
}

}  // namespace

bool MakeHostFolderChain(const std::string& host) {
    // Each prefix ending just before a slash is made in turn, then the whole path: for "/a/b" it
    // tries "/a", then "/a/b". Starting at 1 skips the root itself.
    for (std::size_t at = 1; at <= host.size(); ++at) {
        if (at < host.size() && host[at] != '/') continue;
        const std::string prefix = host.substr(0, at);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string GetShellFolder(int csidl, bool create) {
    std::string host;
    if (csidl == CSIDL_APPDATA || csidl == CSIDL_LOCAL_APPDATA)
        host = HostDataHome();
    else if (csidl == CSIDL_PROGRAMS)
        host = HostDataHome().empty() ? std::string() : HostDataHome() + "/applications";
    else if (csidl == CSIDL_DESKTOPDIRECTORY)
        host = GetDesktopPath();
    else
        return {};
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    // Trailing slashes were trimmed above, so "/home/u/" and "/home/u" give the same engine path;
    // an empty host means there is no home or no desktop folder.
    if (host.empty()) return {};
    if (create && !MakeHostFolderChain(host)) return {};
    std::string path = HostToEnginePath(host);
    // Keeping the size below MAX_PATH leaves room for the NUL that GetShellFolderPath copies with
    // the path.
    if (path.size() >= MAX_PATH) return {};
    return path;
}

BOOL GetShellFolderPath(HWND, char* path, int csidl, BOOL create) {
    if (!path) return FALSE;
    std::string folder = GetShellFolder(csidl, create != FALSE);
    if (folder.empty()) return FALSE;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return TRUE;
}
