/*
 * Builds the save-store files as byte buffers. BuildGlobalVariablesFile fills a fixed block of
 * 6000 values; CStateFile::Build fills the 78,400-byte block from its values and texts, then
 * appends the tag, the length-prefixed names, the raw entries and the end marker, each part only
 * as its fields ask.
 */
#include "tools/datagen/store_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// Overwrites 4 bytes at a given offset, lowest byte first; Append32 grows the buffer by 4 and
// writes there.
void Put32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Append32(Bytes& out, std::uint32_t v) {
    out.resize(out.size() + 4);
    Put32(out, out.size() - 4, v);
}

}  // namespace

Bytes BuildGlobalVariablesFile(const std::map<int, std::int32_t>& values) {
    // Indices outside 0..5999 are skipped; a negative value is stored as its two's-complement bit
    // pattern.
    Bytes out(6000 * 4, 0);
    for (const auto& [index, value] : values)
        if (index >= 0 && index < 6000) Put32(out, static_cast<std::size_t>(index) * 4, static_cast<std::uint32_t>(value));
    return out;
}

Bytes CStateFile::Build() const {
    // 400 values of 4 bytes fill the first 1600 bytes, then 150 text slots of 512 bytes fill up to
    // 1600 + 150 × 512 = 78400.
    Bytes out(78400, 0);
    for (const auto& [index, value] : values)
        if (index >= 0 && index < 400) Put32(out, static_cast<std::size_t>(index) * 4, static_cast<std::uint32_t>(value));
    for (const auto& [slot, text] : texts) {
        if (slot < 0 || slot >= 150) continue;
        // Texts are cut to 511 bytes, and the slot was zeroed, so each slot keeps at least one NUL
        // after its text.
        std::memcpy(out.data() + 1600 + static_cast<std::size_t>(slot) * 512, text.data(), std::min<std::size_t>(text.size(), 511));
    }
    if (withTag) {
        out.insert(out.end(), tag.begin(), tag.end());
        out.push_back(0);
    }
    for (const auto& name : names) {
        // The length counts the NUL after the name: "a.png" is stored as 6 and then 6 bytes.
        Append32(out, static_cast<std::uint32_t>(name.size() + 1));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    }
    for (const auto& [length, bytes] : rawEntries) {
        // The length is written as given, whatever the size of the bytes after it.
        Append32(out, length);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    if (withEnd) Append32(out, 0xFFFFFFFFu);
    return out;
}
