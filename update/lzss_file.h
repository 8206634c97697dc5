// The tool's readers of the game's ".dat" formats: the archive "<folder>.dat"
// (140-byte entries {char name[128]; u32 unpacked, packed, offset, each XOR
// 0x00B5E3D7}, ended by an entry of three zeros, LZSS streams) and the single
// file "<name>.dat" (u32 unpacked size, then the LZSS stream). Read and decode
// failures are shown to the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "update/compress_file.h"

namespace trevlin {

class CLZSSArchiveFile : public CCompressFileBase {
public:
    ~CLZSSArchiveFile() override { Close(); }

protected:
    int _Load(const std::string& full) override { return _OpenDatFile(full); }
    void Release() override { std::vector<std::uint8_t>().swap(m_Content); }

private:
    int _OpenDatFile(const std::string& full);
    std::vector<std::uint8_t> m_Content;
};

class CLZSSSingleFile : public CCompressFileBase {
public:
    ~CLZSSSingleFile() override { Close(); }

protected:
    int _Load(const std::string& full) override { return _OpenDatFile(full); }
    void Release() override { std::vector<std::uint8_t>().swap(m_Content); }

private:
    int _OpenDatFile(const std::string& full);
    std::vector<std::uint8_t> m_Content;
};

}  // namespace trevlin
