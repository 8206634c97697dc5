/*
 * Gives the Windows handle calls a POSIX body. CreateFileA opens a descriptor, wraps it in a heap
 * OpenFile and registers that pointer in g_Handles; every later call looks the handle up there
 * under g_HandleLock, so a pointer never issued or already closed fails with ERROR_INVALID_HANDLE
 * instead of being used. Share modes become flock locks taken after open and before any
 * truncation. Failures store a Windows code in a per-thread slot that GetLastError reads.
 */
#include "platform/file_handles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "platform/files.h"

namespace {

// The address of this box is the HANDLE handed out; the descriptor belongs to it until CloseHandle
// closes it.
struct OpenFile {
    int fd = -1;
};

std::mutex g_HandleLock;
std::set<OpenFile*> g_Handles;
// Per thread, so a failure on one thread never replaces the error another thread is about to read.
thread_local DWORD t_LastError = 0;

// Unlisted errno values, such as ENOSPC, fall back to ERROR_ACCESS_DENIED. EWOULDBLOCK is what a
// non-blocking flock reports when another opener holds a conflicting lock.
DWORD ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EEXIST: return ERROR_FILE_EXISTS;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return ERROR_ACCESS_DENIED;
        case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        default: return ERROR_ACCESS_DENIED;
    }
}

int FdOf(HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_HandleLock);
    auto it = g_Handles.find(static_cast<OpenFile*>(handle));
    return it == g_Handles.end() ? -1 : (*it)->fd;
}

BOOL Fail(DWORD error) {
    t_LastError = error;
    return FALSE;
}

// The lock that a share mode asks of other openers.
int LockFor(DWORD access, DWORD shareMode) {
    // Zero access, or sharing writes, takes no lock; reading while sharing reads takes a shared
    // lock so readers coexist; every other case is exclusive. Example: GENERIC_READ |
    // GENERIC_WRITE with FILE_SHARE_READ gets LOCK_EX because it writes.
    if (access == 0 || (shareMode & FILE_SHARE_WRITE)) return 0;
    if ((shareMode & FILE_SHARE_READ) && !(access & GENERIC_WRITE)) return LOCK_SH;
    return LOCK_EX;
}

}  // namespace

HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void*, DWORD disposition, DWORD, HANDLE) {
    // The dispositions are the consecutive values 1 to 5, so one range check rejects anything else
    // before the file system is touched.
    if (!path || !*path || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        t_LastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    std::string host;
    if (!ResolveHostPath(path, host)) {
        t_LastError = ERROR_PATH_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    bool writing = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC | (writing ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY);
    // CREATE_NEW adds O_EXCL, so an existing file fails as EEXIST, i.e. ERROR_FILE_EXISTS;
    // OPEN_EXISTING and TRUNCATE_EXISTING never create, so a missing file gives
    // ERROR_FILE_NOT_FOUND. O_TRUNC is never set, since emptying waits for the lock.
    if (disposition == CREATE_NEW) flags |= O_CREAT | O_EXCL;
    if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) flags |= O_CREAT;
    if ((disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && !writing) {
        t_LastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    struct stat st{};
    bool existed = stat(host.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        t_LastError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    // The owner write bit is checked here because open itself would succeed for root.
    if (existed && writing && !(st.st_mode & S_IWUSR)) {
        t_LastError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        t_LastError = ErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    // Checked again on the descriptor: the path can change between the stat above and open, and a
    // folder opens read-only without error.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        t_LastError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    if (int lockKind = LockFor(access, shareMode)) {
        int result;
        // LOCK_NB makes a held lock fail at once instead of blocking; only an interrupted call is
        // retried.
        while ((result = flock(fd, lockKind | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            int error = errno;
            close(fd);
            t_LastError = error == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFromErrno(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    // Emptied only now that the file is ours: a refused opener must not cut the
    // holder's file.
    if ((disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && ftruncate(fd, 0) != 0) {
        int error = errno;
        close(fd);
        t_LastError = ErrorFromErrno(error);
        return INVALID_HANDLE_VALUE;
    }
    // As on Windows, a successful CREATE_ALWAYS or OPEN_ALWAYS on an existing file reports
    // ERROR_ALREADY_EXISTS; success is told by the handle, not by this code.
    t_LastError = (existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)) ? ERROR_ALREADY_EXISTS
                                                                                           : ERROR_SUCCESS;
    auto* file = new OpenFile{fd};
    std::lock_guard<std::mutex> lock(g_HandleLock);
    g_Handles.insert(file);
    return file;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD n, DWORD* done, void*) {
    // One read call, so *done can be below n before the end of the file; it is zeroed first so a
    // failure reports 0.
    if (done) *done = 0;
    int fd = FdOf(file);
    if (fd < 0) return Fail(ERROR_INVALID_HANDLE);
    if (n > 0 && !buffer) return Fail(ERROR_INVALID_PARAMETER);
    ssize_t got;
    while ((got = read(fd, buffer, n)) < 0 && errno == EINTR) {
    }
    // Reading through a write-only handle gives EBADF, which maps to ERROR_ACCESS_DENIED and is
    // reported as ERROR_READ_FAULT.
    if (got < 0) return Fail(ErrorFromErrno(errno) == ERROR_ACCESS_DENIED ? ERROR_READ_FAULT : ErrorFromErrno(errno));
    if (done) *done = static_cast<DWORD>(got);
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD n, DWORD* done, void*) {
    if (done) *done = 0;
    int fd = FdOf(file);
    if (fd < 0) return Fail(ERROR_INVALID_HANDLE);
    if (n > 0 && !buffer) return Fail(ERROR_INVALID_PARAMETER);
    ssize_t put;
    while ((put = write(fd, buffer, n)) < 0 && errno == EINTR) {
    }
    // EBADF here means the handle lacks write access; any other failure, e.g. ENOSPC, is
    // ERROR_WRITE_FAULT. One write call, so the count may be short.
    if (put < 0) return Fail(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
    if (done) *done = static_cast<DWORD>(put);
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method) {
    int fd = FdOf(file);
    if (fd < 0) {
        t_LastError = ERROR_INVALID_HANDLE;
        return INVALID_SET_FILE_POINTER;
    }
    // With high, distance is the unsigned low half: *high 1 and distance 0x10 give 0x100000010,
    // and *high -1 with distance -16 gives -16. Without high, distance is sign-extended.
    std::int64_t move = high ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*high)) << 32) |
                                                         static_cast<DWORD>(distance))
                             : static_cast<std::int64_t>(distance);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        t_LastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    off_t at = lseek(fd, static_cast<off_t>(move), whence);
    if (at < 0) {
        // The method is already valid, so EINVAL here means the target position was negative.
        t_LastError = errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    // Example: position 0x100000010 returns 0x10 with *high set to 1. A position whose low half is
    // 0xFFFFFFFF returns the same value as INVALID_SET_FILE_POINTER; the ERROR_SUCCESS stored
    // below tells them apart.
    auto position = static_cast<std::uint64_t>(at);
    if (high) *high = static_cast<LONG>(position >> 32);
    t_LastError = ERROR_SUCCESS;
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
    int fd = FdOf(file);
    struct stat st{};
    if (fd < 0 || fstat(fd, &st) != 0) {
        t_LastError = fd < 0 ? ERROR_INVALID_HANDLE : ErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (high) *high = static_cast<DWORD>(size >> 32);
    t_LastError = ERROR_SUCCESS;
    return static_cast<DWORD>(size);
}

BOOL SetEndOfFile(HANDLE file) {
    int fd = FdOf(file);
    if (fd < 0) return Fail(ERROR_INVALID_HANDLE);
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(fd, at) != 0) return Fail(ErrorFromErrno(errno));
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    OpenFile* file = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_HandleLock);
        auto it = g_Handles.find(static_cast<OpenFile*>(handle));
        if (it == g_Handles.end()) return Fail(ERROR_INVALID_HANDLE);
        file = *it;
        // Erased before the descriptor closes, so any later use of the handle, including a second
        // CloseHandle, fails with ERROR_INVALID_HANDLE; closing the descriptor also releases its
        // flock lock.
        g_Handles.erase(it);
    }
    close(file->fd);
    delete file;
    return TRUE;
}

DWORD GetLastError() { return t_LastError; }
void SetLastError(DWORD error) { t_LastError = error; }

std::string FormatSystemMessage(DWORD error) {
    struct Text {
        DWORD code;
        const char* text;
    };
    static constexpr Text kTexts[] = {
        {ERROR_SUCCESS, "The operation completed successfully."},
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
        {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
        {ERROR_ACCESS_DENIED, "Access is denied."},
        {ERROR_INVALID_HANDLE, "The handle is invalid."},
        {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
        {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
        {ERROR_READ_FAULT, "The system cannot read from the specified device."},
        {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
        {ERROR_FILE_EXISTS, "The file exists."},
        {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
        {ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer before the beginning of the file."},
        {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    };
    // Linear search of the table; a code outside it, N, gives "Error N" followed by CRLF, like the
    // table's texts.
    for (const auto& t : kTexts)
        if (t.code == error) return std::string(t.text) + "\r\n";
    return "Error " + std::to_string(error) + "\r\n";
}
