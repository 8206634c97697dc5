#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/encoding.h"
#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/in_place_writer.h"

namespace {

SFileCopyReport Failed(DWORD error) {
    SetLastError(error);
    return {};
}

// A file-size limit sends SIGXFSZ, which ends the process unless ignored; while
// a copy runs it is ignored, so that the write returns EFBIG and the copy can
// put things back. Copies on several threads share one ignoring.
class CFileSizeSignalGuard {
public:
    CFileSizeSignalGuard() {
        std::lock_guard<std::mutex> lock(Lock());
        if (Depth()++ == 0) {
            struct sigaction ignore{};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGXFSZ, &ignore, &Saved());
        }
    }
    ~CFileSizeSignalGuard() {
        std::lock_guard<std::mutex> lock(Lock());
        if (--Depth() == 0) sigaction(SIGXFSZ, &Saved(), nullptr);
    }
    CFileSizeSignalGuard(const CFileSizeSignalGuard&) = delete;
    CFileSizeSignalGuard& operator=(const CFileSizeSignalGuard&) = delete;

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
    static struct sigaction& Saved() {
        static struct sigaction saved{};
        return saved;
    }
};

// The host refuses writing, or the owner's write bit is off (the read-only
// attribute, which binds root too).
bool IsWritable(const std::string& host, const struct stat& st) {
    return (st.st_mode & S_IWUSR) && access(host.c_str(), W_OK) == 0;
}

// The folder will not take a new file, as opposed to a failure of the moment
// (no space, quota, too many open files).
bool IsRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Copies the rest of from to the start of to.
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

// Writes the source over an existing target, as the file header describes.
SFileCopyReport OverwriteInPlace(int in, const std::string& target) {
    struct stat sourceStat{};
    if (fstat(in, &sourceStat) != 0) return Failed(ERROR_ACCESS_DENIED);
    CInPlaceWriter writer;
    if (DWORD error = writer.Begin(target); error != ERROR_SUCCESS) return Failed(error);
    SFileCopyReport report;
    report.m_Copied = writer.Reserve(sourceStat.st_size) && writer.Write(in);
    if (!report.m_Copied && !writer.Restore()) {
        report.m_TargetUnchanged = false;
        report.m_KeptCopy = Utf8ToSjis(writer.KeptCopy());
    }
    SetLastError(report.m_Copied ? ERROR_SUCCESS : ERROR_WRITE_FAULT);
    return report;
}

SFileCopyReport Copy(const char* from, const char* to, BOOL failIfExists) {
    if (!from || !*from || !to || !*to) return Failed(ERROR_INVALID_PARAMETER);
    std::string source, target;
    if (!ResolveHostPath(from, source)) return Failed(ERROR_FILE_NOT_FOUND);
    if (!ResolveHostPath(to, target) || target.empty() || target.back() == '/') return Failed(ERROR_PATH_NOT_FOUND);
    struct stat sourceStat{}, targetStat{}, folderStat{};
    if (stat(source.c_str(), &sourceStat) != 0) return Failed(ERROR_FILE_NOT_FOUND);
    if (S_ISDIR(sourceStat.st_mode)) return Failed(ERROR_ACCESS_DENIED);
    bool targetExists = stat(target.c_str(), &targetStat) == 0;
    if (targetExists) {
        if (failIfExists) return Failed(ERROR_FILE_EXISTS);
        if (S_ISDIR(targetStat.st_mode) || !IsWritable(target, targetStat)) return Failed(ERROR_ACCESS_DENIED);
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            return Failed(ERROR_SHARING_VIOLATION);
    }
    std::string folder = target.substr(0, target.rfind('/') + 1);
    if (folder.empty()) folder = "./";
    if (stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) return Failed(ERROR_PATH_NOT_FOUND);
    bool folderRefuses = !IsWritable(folder, folderStat);
    if (folderRefuses && !targetExists) return Failed(ERROR_ACCESS_DENIED);

    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Failed(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    int out = -1;
    // Named after the target, cut so that a long name still leaves room for the
    // suffix within the host's 255-byte names.
    std::string temporary = folder + "." + target.substr(folder.size(), 200) + ".copy-XXXXXX";
    if (!folderRefuses) {
        out = mkostemp(temporary.data(), O_CLOEXEC);
        folderRefuses = out < 0 && IsRefusal(errno);
    }
    if (out < 0) {
        SFileCopyReport report;
        if (!folderRefuses)
            report = Failed(ERROR_WRITE_FAULT);  // no space, quota, open files: nothing is written
        else if (targetExists)
            report = OverwriteInPlace(in, target);
        else
            report = Failed(ERROR_ACCESS_DENIED);
        close(in);
        return report;
    }
    bool ok = CopyBytes(in, out) && fchmod(out, sourceStat.st_mode & 07777) == 0 && fsync(out) == 0;
    ok = (close(out) == 0) && ok;
    close(in);
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return Failed(ok ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
    }
    SetLastError(ERROR_SUCCESS);
    SFileCopyReport report;
    report.m_Copied = true;
    return report;
}

}  // namespace

SFileCopyReport CopyFileReporting(const char* from, const char* to, BOOL failIfExists) {
    CFileSizeSignalGuard ignoreSizeLimitSignal;
    return Copy(from, to, failIfExists);
}

BOOL CopyFileA(const char* from, const char* to, BOOL failIfExists) {
    return CopyFileReporting(from, to, failIfExists).m_Copied ? TRUE : FALSE;
}
