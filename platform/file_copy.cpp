#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_handles.h"
#include "platform/files.h"

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The host refuses writing, or the owner's write bit is off (the read-only
// attribute, which binds root too).
bool IsWritable(const std::string& host, const struct stat& st) {
    return (st.st_mode & S_IWUSR) && access(host.c_str(), W_OK) == 0;
}

bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

// Writes the source over an existing target: every byte, flushed, then the
// file cut to the new length.
BOOL OverwriteInPlace(int in, const std::string& target) {
    int out = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return Fail(errno == ETXTBSY ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED);
    bool ok = CopyBytes(in, out) && fsync(out) == 0;
    off_t length = ok ? lseek(out, 0, SEEK_CUR) : -1;
    ok = ok && length >= 0 && ftruncate(out, length) == 0 && fsync(out) == 0;
    ok = (close(out) == 0) && ok;
    if (!ok) return Fail(ERROR_WRITE_FAULT);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace

BOOL CopyFileA(const char* from, const char* to, BOOL failIfExists) {
    if (!from || !*from || !to || !*to) return Fail(ERROR_INVALID_PARAMETER);
    std::string source, target;
    if (!ResolveHostPath(from, source)) return Fail(ERROR_FILE_NOT_FOUND);
    if (!ResolveHostPath(to, target) || target.empty() || target.back() == '/') return Fail(ERROR_PATH_NOT_FOUND);
    struct stat sourceStat{}, targetStat{}, folderStat{};
    if (stat(source.c_str(), &sourceStat) != 0) return Fail(ERROR_FILE_NOT_FOUND);
    if (S_ISDIR(sourceStat.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    bool targetExists = stat(target.c_str(), &targetStat) == 0;
    if (targetExists) {
        if (failIfExists) return Fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(targetStat.st_mode) || !IsWritable(target, targetStat)) return Fail(ERROR_ACCESS_DENIED);
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            return Fail(ERROR_SHARING_VIOLATION);
    }
    std::string folder = target.substr(0, target.rfind('/') + 1);
    if (folder.empty()) folder = "./";
    if (stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) return Fail(ERROR_PATH_NOT_FOUND);
    bool folderWritable = IsWritable(folder, folderStat);
    if (!folderWritable && !targetExists) return Fail(ERROR_ACCESS_DENIED);

    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    int out = -1;
    std::string temporary = folder + "." + target.substr(folder.size()) + ".copy-XXXXXX";
    if (folderWritable) out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        // The folder takes no new file: an existing target is written in place.
        BOOL done = targetExists ? OverwriteInPlace(in, target) : Fail(ERROR_ACCESS_DENIED);
        close(in);
        return done;
    }
    bool ok = CopyBytes(in, out) && fchmod(out, sourceStat.st_mode & 07777) == 0 && fsync(out) == 0;
    ok = (close(out) == 0) && ok;
    close(in);
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return Fail(ok ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
