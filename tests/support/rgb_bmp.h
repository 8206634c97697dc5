// A 24-bit BMP as the data builder writes it, read back for pixel checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows top first, each pixel as 0xRRGGBB.
struct SRgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The picture in the bytes of a 24-bit BMP (bottom-up or top-down); empty
// (width 0) when the bytes are no such BMP or are cut short.
SRgbPicture ReadRgbBmp(const std::string& bytes);
