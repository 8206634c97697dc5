// The LZSS stream of the ".dat" archives: groups of a flag byte and eight items,
// flag bits from the least significant up; 1 = a literal byte, 0 = two bytes
// b0 b1 naming ring offset b0 | (b1 & 0xF0) << 4 and length (b1 & 0x0F) + 3.
// The ring holds 4096 bytes, starts zeroed, and is written from 0xFEE on.
#pragma once

#include <cstddef>
#include <cstdint>

class CLzss {
public:
    static constexpr std::size_t kRingSize = 4096;
    static constexpr std::size_t kRingStart = 0xFEE;
    static constexpr std::size_t kMinMatch = 3;
    static constexpr std::size_t kMaxMatch = 18;
    // The most a stream of n bytes can decode to: every group of 17 bytes (a
    // flag and eight matches) gives 144 bytes.
    static constexpr std::uint64_t MaxDecodedSize(std::uint64_t n) { return 144 * ((n + 16) / 17); }

    // Decodes input into output, stopping when outputSize bytes are written or
    // the input ends (a match cut short by the end of the input is dropped).
    // Returns the bytes written; the rest of output is left as it was.
    static std::size_t Decode(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output,
                              std::size_t outputSize);
};

// True when a stream of storedSize bytes may claim decodedSize bytes: below
// 0xFFFFFFF6 and no more than storedSize bytes can produce.
bool IsPlausibleDecodedSize(std::uint64_t decodedSize, std::uint64_t storedSize);
