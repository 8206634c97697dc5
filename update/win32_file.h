// The framework's owner of one file handle: whole-transfer reads and writes that
// continue short transfers and retry failed ones from where they began, and an
// open that keeps an existing file and positions at its end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_handles.h"
#include "platform/wintypes.h"

namespace trevlin {

class CWin32File {
public:
    CWin32File() = default;
    virtual ~CWin32File();
    CWin32File(const CWin32File&) = delete;
    CWin32File& operator=(const CWin32File&) = delete;

    bool IsOpen() const;
    void Close();
    // Read and write access, shared with nobody: emptied (createAlways) or kept
    // and positioned at its end; created when missing.
    bool Create(const std::string& path, bool createAlways);
    // Read access shared with readers; queryOnly opens without read access.
    bool OpenRead(const std::string& path, bool queryOnly = false);

    // 0xFFFFFFFF when closed or on failure.
    std::uint32_t GetSize();
    // All ones when closed or on failure.
    std::uint64_t GetSize64();
    bool Seek(std::int32_t distance, DWORD method);
    // 0 when closed or on failure.
    std::uint32_t Tell();
    bool SeekToBegin();
    // When writable: cuts the file at the position; otherwise moves to the end.
    bool SetEnd();
    // Exactly n bytes, or false with the position where the call began.
    bool Read(void* buffer, std::uint32_t n);
    bool Write(const void* buffer, std::uint32_t n);

    void SetWriteThrough(bool writeThrough) { m_WriteThrough = writeThrough; }

private:
    HANDLE m_Handle = nullptr;
    bool m_WriteThrough = false;
    bool m_Writable = false;
};

}  // namespace trevlin
