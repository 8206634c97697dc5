// The LZSS decoder on any stream (the first 4 bytes give the decoded size), and
// the encoder's round trip on any data.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/lzss.h"
#include "tools/datagen/lzss_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 4) {
        // The first four bytes are read little-endian as the claimed decoded size; for example,
        // bytes 10 00 00 00 give 16.
        std::uint32_t decoded = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                                (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
        // The output vector is sized from the claim only when the claim passes the plausibility
        // check against the bytes that follow it.
        if (IsPlausibleDecodedSize(decoded, size - 4)) {
            std::vector<std::uint8_t> out(decoded);
            std::size_t n = CLzss::Decode(data + 4, size - 4, out.data(), out.size());
            // Decode returns the number of bytes it wrote, so any count beyond the buffer size
            // traps.
            if (n > out.size()) __builtin_trap();
        }
    }
    // The whole input, size bytes included, is also encoded. The encoded stream must itself pass
    // the check for its true size and decode to exactly size bytes.
    std::vector<std::uint8_t> stream = CLzssEncoder::Encode(data, size);
    if (!IsPlausibleDecodedSize(size, stream.size())) __builtin_trap();
    std::vector<std::uint8_t> back(size);
    if (CLzss::Decode(stream.data(), stream.size(), back.data(), back.size()) != size) __builtin_trap();
    // The comparison is skipped at size 0, where an empty vector's data() may be null.
    if (size && std::memcmp(back.data(), data, size) != 0) __builtin_trap();
    return 0;
}
