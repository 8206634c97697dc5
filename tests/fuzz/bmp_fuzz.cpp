// The BMP reader on any bytes. Pictures of more than 4 million pixels are
// skipped: they only exercise the allocator, which the fuzzer's memory limit
// would report.
#include <cstdint>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/comp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 26) {
        auto side = [&](std::size_t at) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
                                             (static_cast<std::uint32_t>(data[at + 2]) << 16) |
                                             (static_cast<std::uint32_t>(data[at + 3]) << 24));
        };
        std::int64_t w = side(18), h = side(22);
        if (w > 0 && h > 0 && w * h > (std::int64_t{1} << 22)) return 0;
    }
    CMemoryFile file;
    file.Assign(std::vector<std::uint8_t>(data, data + size));
    CBmpFile bmp;
    if (bmp.Read(file)) {
        int width = 0, height = 0;
        bmp.GetSize(width, height);
        if (width <= 0 || height <= 0 || !bmp.GetPixels()) __builtin_trap();
        // Touch the last byte of the last row.
        const BYTE* last = bmp.GetPixels() + static_cast<std::size_t>(bmp.GetPitch()) * height - 1;
        if (*last == 0x5A && bmp.GetBitCount() == 0) __builtin_trap();
    }
    return 0;
}
