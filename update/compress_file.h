// A read-only file held whole in memory: the base of the packed-file readers,
// each of which loads its content with _Load.
#pragma once

#include <cstdint>
#include <string>

#include "update/file_base.h"

namespace trevlin {

class CCompressFileBase : public CFileBase {
public:
    ~CCompressFileBase() override = default;

    // Packed files are read only: refused with a diagnostic line.
    bool Create(const std::string& name, bool truncate) override;
    std::uint32_t Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    // _Load's result: 1 loaded, 0 not this kind, -1 found but failed.
    int Open(const std::string& name) override;
    void Close() override;
    // Copies what remains up to itemSize * count bytes; whole items copied. A
    // position outside the content (after a seek) gives 0.
    std::uint32_t Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t GetSize() override { return m_Size; }
    // Not clamped: a later Read checks the position.
    bool Seek(std::int32_t offset, int origin) override;
    std::uint32_t Tell() override { return static_cast<std::uint32_t>(m_Position); }
    bool Rewind() override { return Seek(0, 0); }
    bool IsOpen() override { return m_Data != nullptr; }

protected:
    virtual int _Load(const std::string& name) = 0;
    virtual void Release() = 0;
    void _SetContent(const std::uint8_t* data, std::uint32_t size);

private:
    const std::uint8_t* m_Data = nullptr;
    std::uint32_t m_Size = 0;
    std::int64_t m_Position = 0;
};

}  // namespace trevlin
