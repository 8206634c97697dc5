/*
 * Owns one Win32 file handle, with nullptr standing for closed. Create opens for exclusive read
 * and write and marks the file writable. OpenRead opens for shared reading. Read and Write move
 * whole buffers: they continue short transfers and, on failure, seek back to where the call began
 * and retry, up to kAttempts times. m_Writable, set only by Create, decides whether SetEnd
 * truncates or only seeks.
 */
#include "update/win32_file.h"

#include "platform/file_handles.h"
#include "platform/files.h"

namespace trevlin {

namespace {
// Number of whole attempts Read and Write make before giving up.
constexpr int kAttempts = 10;
}

CWin32File::~CWin32File() { Close(); }

bool CWin32File::IsOpen() const { return m_Handle != nullptr && m_Handle != INVALID_HANDLE_VALUE; }

void CWin32File::Close() {
    if (IsOpen()) CloseHandle(m_Handle);
    // Also resets after a failed open, so IsOpen afterwards depends only on a new open.
    m_Handle = nullptr;
    m_Writable = false;
}

bool CWin32File::Create(const std::string& path, bool createAlways) {
    Close();
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                createAlways ? CREATE_ALWAYS : OPEN_ALWAYS,
                                m_WriteThrough ? FILE_FLAG_WRITE_THROUGH | FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    // INVALID_HANDLE_VALUE is normalised to nullptr, the one closed value the rest of the class
    // stores.
    m_Handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    if (!IsOpen()) return false;
    // Runs while m_Writable is still false, so SetEnd only moves to the end. Setting it first
    // would truncate at position 0 and empty the kept file.
    if (!createAlways) SetEnd();
    m_Writable = true;
    return true;
}

bool CWin32File::OpenRead(const std::string& path, bool queryOnly) {
    Close();
    // With access 0 the handle can only query the file, for example its size.
    HANDLE handle = CreateFileA(path.c_str(), queryOnly ? 0 : GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
    m_Handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    return IsOpen();
}

std::uint32_t CWin32File::GetSize() {
    if (!IsOpen()) return 0xFFFFFFFF;
    return GetFileSize(m_Handle, nullptr);
}

std::uint64_t CWin32File::GetSize64() {
    if (!IsOpen()) return ~std::uint64_t{0};
    DWORD high = 0;
    DWORD low = GetFileSize(m_Handle, &high);
    // A low part of INVALID_FILE_SIZE is a real size when GetLastError reports success. Example:
    // high 1, low 0x10 gives 0x100000010.
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return ~std::uint64_t{0};
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

bool CWin32File::Seek(std::int32_t distance, DWORD method) {
    if (!IsOpen()) return false;
    return SetFilePointer(m_Handle, distance, nullptr, method) != INVALID_SET_FILE_POINTER;
}

std::uint32_t CWin32File::Tell() {
    if (!IsOpen()) return 0;
    DWORD at = SetFilePointer(m_Handle, 0, nullptr, FILE_CURRENT);
    return at == INVALID_SET_FILE_POINTER ? 0 : at;
}

bool CWin32File::SeekToBegin() { return Seek(0, FILE_BEGIN); }

bool CWin32File::SetEnd() {
    // Cuts the file at the current position. A handle from OpenRead instead seeks to the end.
    if (m_Writable) return IsOpen() && SetEndOfFile(m_Handle) != FALSE;
    return Seek(0, FILE_END);
}

bool CWin32File::Read(void* buffer, std::uint32_t n) {
    if (!IsOpen()) return false;
    const std::uint32_t start = Tell();
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Returns to the position the call started from, before a retry or a failure.
    auto back = [&] { Seek(static_cast<std::int32_t>(start), FILE_BEGIN); };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        DWORD got = 0;
        if (!ReadFile(m_Handle, bytes, n, &got, nullptr)) {
            back();
            continue;
        }
        if (got == n) return true;
        // A short read that ended at end of file cannot be completed, so the call fails without
        // retrying.
        if (Tell() == GetSize()) {
            back();
            return false;
        }
        if (got == 0) return false;
        std::uint32_t done = got;
        bool retry = false;
        // Continues a short read from where it stopped. Failure, or hitting the end early,
        // restarts the whole read.
        while (done < n) {
            DWORD more = 0;
            if (!ReadFile(m_Handle, bytes + done, n - done, &more, nullptr) ||
                (more < n - done && Tell() == GetSize())) {
                retry = true;
                break;
            }
            if (more == 0) return false;
            done += more;
        }
        if (!retry) return true;
        back();
    }
    back();
    return false;
}

bool CWin32File::Write(const void* buffer, std::uint32_t n) {
    if (!IsOpen()) return false;
    const std::uint32_t start = Tell();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::uint32_t done = 0;
        while (done < n) {
            DWORD put = 0;
            // A failing or zero-byte write ends this attempt. The whole buffer is then rewritten
            // from the start position.
            if (!WriteFile(m_Handle, bytes + done, n - done, &put, nullptr) || put == 0) break;
            done += put;
        }
        if (done == n) return true;
        Seek(static_cast<std::int32_t>(start), FILE_BEGIN);
    }
    Seek(static_cast<std::int32_t>(start), FILE_BEGIN);
    return false;
}

}  // namespace trevlin
