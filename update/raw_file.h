// A plain file on disk behind the file layer's operations.
#pragma once

#include "update/file_base.h"
#include "update/win32_file.h"

namespace trevlin {

class CRawFile : public CFileBase {
public:
    bool Create(const std::string& name, bool truncate) override;
    int Open(const std::string& name) override;
    void Close() override { m_File.Close(); }
    // A short file gives the whole items that remain.
    std::uint32_t Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t GetSize() override { return m_File.GetSize(); }
    bool Seek(std::int32_t offset, int origin) override;
    std::uint32_t Tell() override { return m_File.Tell(); }
    bool Rewind() override { return m_File.SeekToBegin(); }
    bool IsOpen() override { return m_File.IsOpen(); }

private:
    CWin32File m_File;
};

}  // namespace trevlin
