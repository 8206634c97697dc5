/*
 * Unpacks the header's LZSS format into a caller buffer, mirroring each output byte into a zeroed
 * 4096-byte ring that later matches copy from.
 */
#include "engine/lzss.h"

#include <cstring>

std::size_t CLzss::Decode(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output,
                          std::size_t outputSize) {
    std::uint8_t ring[kRingSize];
    std::memset(ring, 0, sizeof(ring));
    std::size_t r = kRingStart;
    std::size_t in = 0;
    std::size_t out = 0;
    unsigned flags = 0;
    while (out < outputSize) {
        flags >>= 1;
        // Bit 8 stays set while flags of the current group remain: each flag byte is or-ed with
        // 0xFF00, so after eight items that bit is shifted out and the next flag byte is read.
        if (!(flags & 0x100)) {
            if (in >= inputSize) break;
            flags = input[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= inputSize) break;
            std::uint8_t c = input[in++];
            output[out++] = c;
            ring[r] = c;
            r = (r + 1) & (kRingSize - 1);
        } else {
            if (in + 1 >= inputSize) break;
            std::size_t b0 = input[in], b1 = input[in + 1];
            in += 2;
            // Example: b0 0x34 and b1 0x12 give offset 0x134 and length 2 + 3 = 5.
            std::size_t offset = b0 | ((b1 & 0xF0) << 4);
            std::size_t length = (b1 & 0x0F) + kMinMatch;
            if (length > outputSize - out) length = outputSize - out;
            for (std::size_t k = 0; k < length; ++k) {
                // A match that overlaps r repeats bytes it has just written.
                std::uint8_t c = ring[(offset + k) & (kRingSize - 1)];
                output[out++] = c;
                ring[r] = c;
                r = (r + 1) & (kRingSize - 1);
            }
        }
    }
    return out;
}

bool IsPlausibleDecodedSize(std::uint64_t decodedSize, std::uint64_t storedSize) {
    // Example: 18 stored bytes allow at most 144 x (34 / 17) = 288 decoded bytes.
    return decodedSize < 0xFFFFFFF6u && decodedSize <= CLzss::MaxDecodedSize(storedSize);
}
