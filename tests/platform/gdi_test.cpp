// The GDI stand-in: DIB sections, device contexts and picture conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/surface_base.h"
#include "platform/gdi.h"

namespace {

// Passes the height through unchanged, so a negative height gives a top-down picture, as the last
// test uses.
BITMAPINFO Info(int width, int height, int bitCount) {
    return MakeBitmapInfo(width, height, static_cast<WORD>(bitCount));
}

// A picture in memory: rows of 4-byte-padded pixels.
struct CPicture {
    int width, height, bitCount;
    std::vector<BYTE> bits;
    // The buffer holds Pitch() bytes for each row, so a 5 x 3 picture at 24 bits takes 16 * 3 = 48
    // bytes.
    CPicture(int w, int h, int bc) : width(w), height(h), bitCount(bc), bits(Pitch() * static_cast<std::size_t>(h)) {}
    // Rows round up to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, and (15 + 3) & ~3
    // gives 16.
    std::size_t Pitch() const { return (static_cast<std::size_t>(width) * (bitCount / 8) + 3) & ~std::size_t{3}; }
    // memoryRow counts rows as they are stored, so in a bottom-up picture row 0 is the bottom of
    // the image.
    BYTE* At(int x, int memoryRow) { return bits.data() + memoryRow * Pitch() + static_cast<std::size_t>(x) * (bitCount / 8); }
};

// Reads the pixel at image row y and flips the row for bottom-up targets. A 15-bit pixel takes 2
// bytes. The bytes are copied into the low end of a zeroed DWORD on a little-endian host.
DWORD ReadPixel(const GdiPixels& p, int x, int y) {
    int bytes = p.bpp == 15 ? 2 : p.bpp / 8;
    int row = p.bottomUp ? p.height - 1 - y : y;
    DWORD v = 0;
    std::memcpy(&v, p.bits + row * p.pitch + x * bytes, static_cast<std::size_t>(bytes));
    return v;
}

TEST(Gdi, DibSectionsAreZeroFilledAndCheckTheirHeader) {
    void* bits = nullptr;
    BITMAPINFO info = Info(5, 3, 24);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    // 16 * 3 is the padded row size times the height, so every byte of the section is checked.
    for (int i = 0; i < 16 * 3; ++i) ASSERT_EQ(static_cast<BYTE*>(bits)[i], 0);
    BITMAP bm;
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, 16);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_TRUE(DeleteObject(bitmap));

    // Each of these headers is refused: a 16-bit count, a zero width, a zero height and a width of
    // 100000. bits is set back to null even though the section above had set it.
    for (BITMAPINFO bad : {Info(5, 3, 16), Info(0, 3, 24), Info(5, 0, 32), Info(100000, 2, 32)}) {
        EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    BITMAPINFO compressed = Info(5, 3, 24);
    // A compression value of 1 is refused even though the rest of the 24-bit header is valid.
    compressed.bmiHeader.biCompression = 1;
    EXPECT_EQ(CreateDIBSection(nullptr, &compressed, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Gdi, ABitmapCannotBeDeletedWhileSelected) {
    BITMAPINFO info = Info(2, 2, 32);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    GdiPixels pixels;
    EXPECT_FALSE(GetDCPixels(dc, pixels));
    // SelectObject returns what the DC held before. A new memory DC already holds a non-null
    // object, which is kept so it can be put back later.
    HGDIOBJ empty = SelectObject(dc, bitmap);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(GetDCPixels(dc, pixels));
    EXPECT_EQ(pixels.width, 2);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);  // selected elsewhere already
    // Deleting fails while the bitmap is selected, and the bitmap can still be deleted once it is
    // selected out.
    EXPECT_FALSE(DeleteObject(bitmap));
    // Putting the first object back returns the bitmap and leaves the DC with no pixels to read.
    EXPECT_EQ(SelectObject(dc, empty), bitmap);
    EXPECT_FALSE(GetDCPixels(dc, pixels));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(other));
}

TEST(Gdi, PicturesAreTruncatedExactlyAsColorRefsAre) {
    // Every channel value in each of the three channels, from 24- and 32-bit pictures.
    for (int bitCount : {24, 32}) {
        // Row 0 varies only blue across the 256 columns, row 1 only green and row 2 only red. The
        // other two channels keep fixed values in each row.
        CPicture picture(256, 3, bitCount);
        for (int v = 0; v < 256; ++v) {
            for (int row = 0; row < 3; ++row) {
                BYTE* p = picture.At(v, row);
                p[0] = static_cast<BYTE>(row == 0 ? v : 0x5A);  // blue
                p[1] = static_cast<BYTE>(row == 1 ? v : 0xA5);  // green
                p[2] = static_cast<BYTE>(row == 2 ? v : 0x3C);  // red
            }
        }
        BITMAPINFO info = Info(256, 3, bitCount);
        for (int bpp : {15, 16, 24, 32}) {
            // Each row is 1024 bytes, enough for 256 pixels at any of the four target depths.
            std::vector<BYTE> memory(256 * 4 * 3, 0xEE);
            GdiPixels target{memory.data(), 256, 3, 256 * 4, bpp, false};
            HDC dc = CreatePixelDC(target);
            ASSERT_NE(dc, nullptr);
            // Draws all 3 rows at the origin, and the return value is the number of scan lines
            // drawn.
            EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 256, 3, 0, 0, 0, 3, picture.bits.data(), &info, DIB_RGB_COLORS), 3);
            for (int y = 0; y < 3; ++y) {
                int memoryRow = 2 - y;  // the picture is bottom-up
                for (int x = 0; x < 256; ++x) {
                    const BYTE* p = picture.At(x, memoryRow);
                    // Picture bytes are stored blue, green, red. The expected value goes through
                    // the same ColorToPixel as a COLORREF of those bytes, so conversion must
                    // truncate exactly as that does.
                    DWORD want = ColorToPixel(RGB(p[2], p[1], p[0]), bpp);
                    ASSERT_EQ(ReadPixel(target, x, y) & (bpp == 24 ? 0xFFFFFF : 0xFFFFFFFF), want)
                        << bitCount << " to " << bpp << " at " << x << "," << y;
                }
            }
            DeleteDC(dc);
        }
    }
}

TEST(Gdi, SourceRectanglesCountRowsFromTheBottomOfBottomUpPictures) {
    // A 1 x 4 bottom-up picture whose blue byte is its memory row.
    CPicture up(1, 4, 24);
    for (int r = 0; r < 4; ++r) up.At(0, r)[0] = static_cast<BYTE>(10 + r);
    BITMAPINFO info = Info(1, 4, 24);
    std::vector<BYTE> memory(4 * 4, 0);
    // A 32-bit bottom-up target with 4-byte rows. ReadPixel undoes the flip, so y below is the
    // image row.
    GdiPixels target{memory.data(), 1, 4, 4, 32, true};
    HDC dc = CreatePixelDC(target);
    // Rows 1..2 from the bottom, at the target's top: memory row 2 lands on row 0.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 1, 2, 0, 1, 0, 4, up.bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(ReadPixel(target, 0, 0), 12u);
    EXPECT_EQ(ReadPixel(target, 0, 1), 11u);
    // Target row 2 lies outside the 2-row rectangle and keeps its zero.
    EXPECT_EQ(ReadPixel(target, 0, 2), 0u);
    // A top-down picture (negative height) reads its rows from the top.
    BITMAPINFO down = Info(1, -4, 24);
    // With a negative height, ySrc 0 is memory row 0, so blue 10 lands on target row 2 and 11 on
    // row 3.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 2, 1, 2, 0, 0, 0, 4, up.bits.data(), &down, DIB_RGB_COLORS), 2);
    EXPECT_EQ(ReadPixel(target, 0, 2), 10u);
    EXPECT_EQ(ReadPixel(target, 0, 3), 11u);
    // Only the scan lines supplied are drawn, and nothing outside the target.
    std::fill(memory.begin(), memory.end(), 0);
    // Only scans 2 and 3 are supplied, starting at memory row 2. The rectangle's top line, scan 3,
    // would fall at y = -1 and is clipped. Scan 2 lands on row 0, and scans 1 and 0 are not
    // supplied, so 1 line is reported.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, -1, 1, 4, 0, 0, 2, 2, up.At(0, 2), &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(ReadPixel(target, 0, 0), 12u);  // row 1 of the rectangle: memory row 2
    EXPECT_EQ(ReadPixel(target, 0, 1), 0u);   // memory row 1 was not supplied
    DeleteDC(dc);
}

}  // namespace
