/*
 * Builds the updater's packed files in memory. BuildPackedBlock compresses with zlib, appends the
 * original length and scrambles the result. BuildPakArchive and BuildPakSingle wrap such blocks
 * with a magic and NUL-terminated names, and they store each block's offset and size XORed with
 * NameMask of its name. PutU32 writes every integer little-endian.
 */
#include "tools/datagen/pak_writer.h"

#include <zlib.h>

#include <cstdio>

#include "update/block_scramble.h"

namespace {

void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t NameMask(const std::string& name) {
    std::uint32_t sum = 0;
    // Bytes count as signed chars, so a Shift-JIS byte 0x82 adds -126; "ab" gives 97 + 98 = 195.
    for (char c : name) sum += static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(c)));
    return sum;
}

}  // namespace

Bytes BuildPackedBlock(const Bytes& data, int level) {
    Bytes out(compressBound(data.size()) + 4);
    uLongf length = out.size();
    // A compression failure yields an empty block.
    if (compress2(out.data(), &length, data.data(), data.size(), level) != Z_OK) return {};
    out.resize(length);
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    trevlin::ScramblePackedBlock(out.data(), static_cast<std::uint32_t>(out.size()));
    return out;
}

Bytes BuildPakArchive(const std::vector<SPakMember>& members) {
    // Starts at 4 for the closing zero. Each entry adds its length field, its name and NUL, then
    // the offset and size, so one member "a.txt" gives 4 + 4 + 6 + 8 = 22.
    std::size_t indexSize = 4;
    for (const auto& m : members) {
        if (m.name.size() > 259) return {};
        indexSize += 4 + m.name.size() + 1 + 8;
    }
    Bytes index, blocks;
    // Blocks follow the 10-byte magic, the 4-byte index size and the index itself: 14 + 22 = 36 in
    // the example above.
    std::uint32_t offset = static_cast<std::uint32_t>(14 + indexSize);
    for (const auto& m : members) {
        Bytes block = BuildPackedBlock(m.data);
        std::uint32_t mask = NameMask(m.name);
        PutU32(index, static_cast<std::uint32_t>(m.name.size() + 1));
        index.insert(index.end(), m.name.begin(), m.name.end());
        index.push_back(0);
        PutU32(index, offset ^ mask);
        PutU32(index, static_cast<std::uint32_t>(block.size()) ^ mask);
        offset += static_cast<std::uint32_t>(block.size());
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    // A zero name length ends the index.
    PutU32(index, 0);
    Bytes out(ToBytes("CHZURCHC1T"));
    PutU32(out, static_cast<std::uint32_t>(index.size()));
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

Bytes BuildPakSingle(const std::string& name, const Bytes& data) {
    if (name.empty() || name.size() > 259) return {};
    Bytes out(ToBytes("WWJLSINT9U"));
    PutU32(out, static_cast<std::uint32_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    Bytes block = BuildPackedBlock(data);
    std::uint32_t mask = NameMask(name);
    // The block starts right after these two fields; for "a.txt" there are 10 + 4 + 6 = 20 bytes
    // so far, so the offset is 28.
    PutU32(out, static_cast<std::uint32_t>(out.size() + 8) ^ mask);
    PutU32(out, static_cast<std::uint32_t>(block.size()) ^ mask);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::string PakSingleName(const std::string& fileName) {
    // Only the last dot splits the name: "data.bmp" gives "data" + "98109112" + ".pak", and a name
    // with no dot gives base + ".pak".
    std::size_t dot = fileName.rfind('.');
    std::string base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    std::string codes;
    for (char c : extension) codes += std::to_string(static_cast<int>(static_cast<signed char>(c)));
    return base + codes + ".pak";
}

std::string BuildInitIni(const std::vector<std::pair<std::string, std::string>>& settings) {
    std::string out;
    for (const auto& [key, value] : settings) out += key + "," + value + "\r\n";
    return out;
}
