/*
 * Packs caller-owned data into a zlib stream followed by its 4-byte little-endian length, then
 * scrambles the whole block; Unpack reverses this on a caller-owned buffer. The packed and
 * unpacked results are held in vectors that the Clear methods release.
 */
#include "update/zlib_block.h"

#include <zlib.h>

#include <cstring>

#include "update/block_scramble.h"

namespace trevlin {

namespace {
// deflate cannot expand data by more than this ratio.
constexpr std::uint64_t kMaxRatio = 1032;
}  // namespace

bool CZlibBlock::SetSource(const std::uint8_t* data, std::uint32_t length) {
    ClearPacked();
    m_Source = data;
    m_SourceLength = length;
    return true;
}

bool CZlibBlock::Pack(int level) {
    ClearPacked();
    if (!m_Source || m_SourceLength == 0) return false;
    uLong bound = compressBound(m_SourceLength);
    // Keeps the stream plus the 4-byte trailer within a 32-bit length.
    if (bound > 0xFFFFFFFFull - 4) return false;
    std::vector<std::uint8_t> out(bound + 4 + 1);
    uLongf outLength = bound + 4;
    if (compress2(out.data(), &outLength, m_Source, m_SourceLength, level) != Z_OK) return false;
    std::uint32_t length = m_SourceLength;
    for (int i = 0; i < 4; ++i) out[outLength + i] = static_cast<std::uint8_t>(length >> (8 * i));
    out.resize(outLength + 4);
    // The scramble key is the full block length, trailer included; Unpack reverses it with the
    // same length.
    ScramblePackedBlock(out.data(), static_cast<std::uint32_t>(out.size()));
    m_Packed = std::move(out);
    return true;
}

bool CZlibBlock::SetInput(std::uint8_t* data, std::uint32_t length) {
    ClearUnpacked();
    m_Input = data;
    m_InputLength = length;
    return true;
}

bool CZlibBlock::Unpack() {
    ClearUnpacked();
    if (!m_Input || m_InputLength < 5) return false;
    // Modifies the caller's buffer, so the same input must not be unpacked twice without reloading
    // it.
    ScramblePackedBlock(m_Input, m_InputLength);
    std::uint32_t expected = 0;
    for (int i = 0; i < 4; ++i) expected |= static_cast<std::uint32_t>(m_Input[m_InputLength - 4 + i]) << (8 * i);
    // Bounds the allocation by what the stored bytes could expand to: a 100-byte block may claim
    // at most 103200 bytes.
    if (expected > kMaxRatio * m_InputLength) return false;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(expected) + 1);
    uLongf outLength = expected;
    if (uncompress(out.data(), &outLength, m_Input, m_InputLength - 4) != Z_OK) return false;
    m_Unpacked = std::move(out);
    m_UnpackedLength = static_cast<std::uint32_t>(outLength);
    return true;
}

// Swapping with an empty vector frees the capacity, not just the contents.
void CZlibBlock::ClearPacked() { std::vector<std::uint8_t>().swap(m_Packed); }

void CZlibBlock::ClearUnpacked() {
    std::vector<std::uint8_t>().swap(m_Unpacked);
    m_UnpackedLength = 0;
}

}  // namespace trevlin
