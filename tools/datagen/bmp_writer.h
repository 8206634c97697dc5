// Writes BMP pictures the game's reader takes: uncompressed, bottom-up, with a
// 40-byte info header, at 8 (with a full 256-entry palette), 24 or 32 bits; and
// the raw alpha masks that go beside them (one byte per pixel, top row first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/archive_writer.h"

struct CPicture {
    int width = 0;
    int height = 0;
    int bitCount = 24;  // 8, 24 or 32
    // Top row first, no padding: an index (8 bits), B G R (24) or B G R A (32).
    std::vector<std::uint8_t> pixels;
    // 8 bits: colours as 0x00RRGGBB; missing entries are black.
    std::vector<std::uint32_t> palette;

    // A blank picture of the given size and depth.
    static CPicture Make(int width, int height, int bitCount);
    // Sets pixel (x, y) from a 0x00RRGGBB colour (8 bits: the low byte is the index).
    void Set(int x, int y, std::uint32_t colour, std::uint8_t alpha = 255);
};

class CBmpWriter {
public:
    static Bytes Build(const CPicture& picture);
    // The mask file of a picture: alpha values top row first (width x height bytes).
    static Bytes BuildMask(const std::vector<std::uint8_t>& alphaTopRowFirst) {
        return Bytes(alphaTopRowFirst.begin(), alphaTopRowFirst.end());
    }
    // The mask's name: the picture's name with its last three characters
    // replaced by "alp" ("bg\a.bmp" -> "bg\a.alp").
    static std::string MaskName(const std::string& pictureName);
};
