// The scramble over the head of a packed block: the first min(L, 32) bytes are
// XORed with a key sequence whose first byte comes from the block's stored
// length L and each next one is the previous shifted left by three bits (kept to
// 8 bits). Applying it twice restores the bytes. Shared by the tool and the
// writers of packed files, which must use the same rule.
#pragma once

#include <cstddef>
#include <cstdint>

namespace trevlin {

constexpr std::uint8_t PackedBlockFirstKey(std::uint32_t length) { return static_cast<std::uint8_t>((length >> 3) & 0xFF); }

// Scrambles (or unscrambles) the head of block, whose stored length is length.
inline void ScramblePackedBlock(std::uint8_t* block, std::uint32_t length) {
    std::uint8_t key = PackedBlockFirstKey(length);
    std::uint32_t count = length < 32 ? length : 32;
    for (std::uint32_t i = 0; i < count; ++i) {
        block[i] ^= key;
        key = static_cast<std::uint8_t>(key << 3);
    }
}

}  // namespace trevlin
