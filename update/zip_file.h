// Readers of the ".pak" formats.
//
// Archive "<folder>.pak", serving every path below the folder: "CHZURCHC1T",
// u32 indexSize, the index (entries {u32 nameLength with the NUL, name,
// u32 offset ^ mask, u32 size ^ mask}, ended by a nameLength of 0), then one
// packed block per member. The mask is the sum of the name's bytes as signed
// 8-bit values. Names are relative to the folder, compared ignoring ASCII case.
//
// Single file "<folder>\<base><codes>.pak" replacing "<folder>\<base>.<ext>",
// codes being "%d" of each extension byte as a signed value: "WWJLSINT9U",
// u32 nameLength, the name "base.ext", u32 offset ^ mask, u32 size ^ mask, and
// the packed block.
#pragma once

#include <cstdint>
#include <string>

#include "update/compress_file.h"
#include "update/zlib_block.h"

namespace trevlin {

// The signed byte sum of name.
std::uint32_t PackedNameMask(const std::string& name);

class CZipArchiveFile : public CCompressFileBase {
public:
    ~CZipArchiveFile() override { Close(); }
    // The nearest "<ancestor>.pak" of a full path and the member's path in it.
    static bool FindArchive(const std::string& full, std::string& archive, std::string& member,
                            const char* extension = ".pak");
    static bool HasArchive(const std::string& full);

protected:
    int _Load(const std::string& full) override;
    void Release() override;

private:
    CZlibBlock m_Block;
};

class CZipSingleFile : public CCompressFileBase {
public:
    ~CZipSingleFile() override { Close(); }
    // The single packed file that would replace full.
    static std::string GetSinglePath(const std::string& full);
    // The name stored in a single packed file; empty when it is not one.
    static std::string ReadStoredName(const std::string& path);
    // A single packed file for full exists and names it (ignoring ASCII case).
    static bool Recognise(const std::string& full);

protected:
    int _Load(const std::string& full) override;
    void Release() override;

private:
    CZlibBlock m_Block;
};

}  // namespace trevlin
