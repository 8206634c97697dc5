// Packed blocks, the unit of every member of a ".pak" file: a zlib stream of the
// data followed by its length (u32, little-endian), the head scrambled
// (block_scramble.h) with the block's whole length as the key.
#pragma once

#include <cstdint>
#include <vector>

namespace trevlin {

class CZlibBlock {
public:
    CZlibBlock() = default;
    ~CZlibBlock() = default;
    CZlibBlock(const CZlibBlock&) = delete;
    CZlibBlock& operator=(const CZlibBlock&) = delete;

    // The data to pack (not owned); clears the packed side.
    bool SetSource(const std::uint8_t* data, std::uint32_t length);
    // False (no block) without data or on a zlib error.
    bool Pack(int level);
    const std::uint8_t* GetPacked() const { return m_Packed.empty() ? nullptr : m_Packed.data(); }
    std::uint32_t GetPackedLength() const { return static_cast<std::uint32_t>(m_Packed.size()); }

    // The block to unpack (not owned: Unpack unscrambles its head in place);
    // clears the unpacked side.
    bool SetInput(std::uint8_t* data, std::uint32_t length);
    // False for blocks under 5 bytes, a recorded length beyond what zlib can
    // make of the block (1032 bytes per stored byte), and a stream that is
    // corrupt or longer than the recorded length. A shorter one gives what it holds.
    bool Unpack();
    const std::uint8_t* GetUnpacked() const { return m_Unpacked.empty() ? nullptr : m_Unpacked.data(); }
    std::uint32_t GetUnpackedLength() const { return m_UnpackedLength; }

    void ClearPacked();
    void ClearUnpacked();

private:
    const std::uint8_t* m_Source = nullptr;
    std::uint32_t m_SourceLength = 0;
    std::vector<std::uint8_t> m_Packed;
    std::uint8_t* m_Input = nullptr;
    std::uint32_t m_InputLength = 0;
    std::vector<std::uint8_t> m_Unpacked;
    std::uint32_t m_UnpackedLength = 0;
};

}  // namespace trevlin
