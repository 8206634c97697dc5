/*
 * Turns a CPicture into the bytes of a BMP file. Put16 and Put32 append little-endian fields. Make
 * allocates a zero-filled pixel buffer, plus a 256-entry palette at 8 bits, and Set writes single
 * pixels into it top row first. Build then emits the 54 header bytes and the optional 1024-byte
 * palette, followed by the rows in reverse order, each padded to a multiple of four bytes.
 * MaskName is independent of the rest and only rewrites a name.
 */
#include "tools/datagen/bmp_writer.h"

namespace {

// Low byte first, as every BMP header field is little-endian; 0x4D42 goes out as 0x42 then 0x4D.
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

CPicture CPicture::Make(int width, int height, int bitCount) {
    CPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitCount = bitCount;
    // One zeroed byte per channel per pixel, with no row padding: a 3x2 picture at 24 bits gets
    // 3*2*3 = 18 bytes.
    picture.pixels.assign(static_cast<std::size_t>(width) * height * (bitCount / 8), 0);
    if (bitCount == 8) picture.palette.assign(256, 0);
    return picture;
}

void CPicture::Set(int x, int y, std::uint32_t colour, std::uint8_t alpha) {
    std::size_t perPixel = static_cast<std::size_t>(bitCount / 8);
    // Offset is (y*width + x)*perPixel, so x and y must lie inside the picture; pixel (1, 2) of a
    // 24-bit picture 3 wide starts at (2*3 + 1)*3 = 21.
    std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * perPixel;
    if (bitCount == 8) {
        p[0] = static_cast<std::uint8_t>(colour);
        return;
    }
    // The 0x00RRGGBB colour is stored low byte first, which gives the B G R order the pixel layout
    // expects.
    p[0] = static_cast<std::uint8_t>(colour);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour >> 16);
    if (bitCount == 32) p[3] = alpha;
}

Bytes CBmpWriter::Build(const CPicture& picture) {
    const std::size_t perPixel = static_cast<std::size_t>(picture.bitCount / 8);
    const std::size_t row = static_cast<std::size_t>(picture.width) * perPixel;
    // Rounds the row up to a multiple of four: width 5 at 24 bits gives row 15 and pitch 16, so
    // one zero byte pads each row.
    const std::size_t pitch = (row + 3) & ~static_cast<std::size_t>(3);
    const std::uint32_t paletteSize = picture.bitCount == 8 ? 1024 : 0;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start after these and
    // the palette.
    const std::uint32_t offBits = 54 + paletteSize;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(pitch * picture.height);
    Bytes out;
    Put16(out, 0x4D42);
    Put32(out, offBits + imageSize);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    Put32(out, static_cast<std::uint32_t>(picture.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(picture.bitCount));
    Put32(out, 0);
    Put32(out, imageSize);
    // Both resolution fields are in pixels per metre.
    Put32(out, 2835);
    Put32(out, 2835);
    // At 8 bits the file declares all 256 palette entries as used; at other depths it declares 0.
    Put32(out, picture.bitCount == 8 ? 256 : 0);
    Put32(out, 0);
    if (picture.bitCount == 8) {
        // Masking to 24 bits keeps each entry's fourth byte zero; a palette shorter than 256 is
        // padded with black entries.
        for (std::size_t i = 0; i < 256; ++i) Put32(out, i < picture.palette.size() ? picture.palette[i] & 0xFFFFFF : 0);
    }
    // A positive height in the header means bottom-up rows, so the last row of the top-first
    // buffer is written first.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* source = picture.pixels.data() + static_cast<std::size_t>(y) * row;
        out.insert(out.end(), source, source + row);
        // Zero padding brings each written row to pitch bytes; the source offset above uses the
        // unpadded row length.
        out.resize(out.size() + (pitch - row), 0);
    }
    return out;
}

std::string CBmpWriter::MaskName(const std::string& pictureName) {
    // Names shorter than three characters come back unchanged rather than with a substr that would
    // underflow.
    if (pictureName.size() < 3) return pictureName;
    return pictureName.substr(0, pictureName.size() - 3) + "alp";
}
