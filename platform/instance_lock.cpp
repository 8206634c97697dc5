/*
 * Keeps one instance per name with a lock file in the runtime folder, held by a non-blocking
 * exclusive flock.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

std::string GetInstanceLockPath(const std::string& name) {
    // Hashing the name gives a file name of fixed width, 16 hex digits, for any path.
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    // An unset, empty or non-folder XDG_RUNTIME_DIR falls back to /tmp.
    std::string folder = (dir && *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) ? dir : "/tmp";
    char file[64];
    std::snprintf(file, sizeof(file), "/quorvan-%016llx.lock", static_cast<unsigned long long>(hash));
    return folder + file;
}

int AcquireInstanceLock(const std::string& name, bool& already) {
    already = false;
    int fd = open(GetInstanceLockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // An interrupted call is retried; only EWOULDBLOCK, meaning another open file holds the
        // lock, sets already.
        already = (errno == EWOULDBLOCK);
        break;
    }
    return fd;
}

void ReleaseInstanceLock(int handle) {
    // Closing the descriptor drops the flock, which frees the name for the next holder.
    if (handle >= 0) close(handle);
}
