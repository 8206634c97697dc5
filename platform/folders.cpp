#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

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
    std::string host = (dir && dir[0] == '/') ? dir : "/tmp";
    std::string path = HostToEnginePath(host);
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}
