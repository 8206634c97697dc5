/*
 * Reads a 24-bit BMP's header fields, rejects bytes that are too short, wrong in kind or too
 * large, then copies each stored row into a top-first array of 0xRRGGBB pixels.
 */
#include "tests/support/rgb_bmp.h"

namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Little-endian: bytes 0x10 0x20 0x30 give 0x302010, so a pixel's stored blue, green, red come
    // out as 0xRRGGBB.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

}  // namespace

SRgbPicture ReadRgbBmp(const std::string& bytes) {
    SRgbPicture p;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || Le(bytes, 28, 2) != 24) return p;
    const std::uint32_t offset = Le(bytes, 10, 4);
    const int width = static_cast<int>(Le(bytes, 18, 4));
    const int rawHeight = static_cast<int>(Le(bytes, 22, 4));
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return p;
    // Stored rows are padded to a multiple of four bytes: width 5 takes 15 bytes, so pitch is 16.
    const std::size_t pitch = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (offset + pitch * static_cast<std::size_t>(height) > bytes.size()) return p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // A positive height means rows are stored bottom-up, so output row 0 comes from the last
        // stored row.
        const std::size_t row = offset + pitch * static_cast<std::size_t>(rawHeight < 0 ? y : height - 1 - y);
        for (int x = 0; x < width; ++x)
            p.pixels[static_cast<std::size_t>(y) * width + x] = Le(bytes, row + static_cast<std::size_t>(x) * 3, 3);
    }
    return p;
}
