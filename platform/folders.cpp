/*
 * Carries out engine-path folder operations on the host by resolving each path with
 * ResolveHostPath first. The free-space query can instead return a fixed answer set by tests, held
 * in two atomics shared by all threads.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/files.h"
#include "platform/paths.h"

BOOL SetCurrentDirectoryA(const char* path) {
    if (!path || !*path) return FALSE;
    std::string host;
    if (!ResolveHostPath(path, host)) return FALSE;
    return chdir(host.c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveDirectoryA(const char* path) {
    if (!path || !*path) return FALSE;
    std::string host;
    if (!ResolveHostPath(path, host)) return FALSE;
    return rmdir(host.c_str()) == 0 ? TRUE : FALSE;
}

std::string GetTempFolderPath() {
    const char* dir = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is taken, because a relative one would name a different folder after
    // each change of the current folder.
    std::string host = (dir && dir[0] == '/') ? dir : "/tmp";
    std::string path = HostToEnginePath(host);
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

namespace {
std::atomic<bool> g_FreeFixed{false};
std::atomic<std::uint64_t> g_FreeBytes{0};
}  // namespace

bool GetDiskFreeBytes(const char* path, std::uint64_t& available) {
    available = 0;
    if (g_FreeFixed.load()) {
        available = g_FreeBytes.load();
        return true;
    }
    if (!path || !*path) return false;
    std::string host;
    if (!ResolveHostPath(path, host)) return false;
    // The folder may not exist yet: ask its nearest existing ancestor.
    struct statvfs fs{};
    // Walks up one component per failure: "/a/b/c" missing tries "/a/b", then "/a", then "/"; only
    // a failure on "/" itself gives false.
    while (statvfs(host.c_str(), &fs) != 0) {
        std::size_t slash = host.find_last_of('/');
        if (slash == std::string::npos || host == "/") return false;
        host = slash == 0 ? "/" : host.substr(0, slash);
    }
    // f_bavail counts the blocks open to unprivileged callers, in units of f_frsize.
    available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}

void SetDiskFreeBytesForTesting(bool fixed, std::uint64_t available) {
    // The byte count is stored before the flag, so a reader that sees the flag set also sees the
    // count meant for it.
    g_FreeBytes = available;
    g_FreeFixed = fixed;
}
