#include "platform/files.h"

#include <sys/stat.h>

#include <string>

#include "platform/paths.h"

BOOL CreateDirectoryA(const char* path, void*) {
    if (!path || !*path) return FALSE;
    std::string host;
    if (!EngineToHostPath(path, host)) return FALSE;
    return mkdir(host.c_str(), 0777) == 0 ? TRUE : FALSE;
}
