// The operations every file object of the tool's file layer offers: the front
// (CFile), the chooser (CFileImpl) and each implementation.
#pragma once

#include <cstdint>
#include <string>

namespace trevlin {

class CFileBase {
public:
    // Opens for writing and reading; truncate empties an existing file.
    virtual bool Create(const std::string& name, bool truncate) = 0;
    // 1 opened; for the loaders 0 (not this kind) and -1 (found but failed).
    virtual int Open(const std::string& name) = 0;
    virtual void Close() = 0;
    // fread-style: whole items copied.
    virtual std::uint32_t Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) = 0;
    // fwrite-style: count, or 0 on failure.
    virtual std::uint32_t Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) = 0;
    virtual std::uint32_t GetSize() = 0;
    // origin 0 start, 1 current, 2 end; others fail.
    virtual bool Seek(std::int32_t offset, int origin) = 0;
    virtual std::uint32_t Tell() = 0;
    virtual bool Rewind() = 0;
    virtual bool IsOpen() = 0;
    virtual ~CFileBase() = default;
};

}  // namespace trevlin
