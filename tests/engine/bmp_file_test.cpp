/*
 * Tests how CBmpFile reads bitmap bytes, how CImageFileOpener finds bitmaps through the file
 * front, and how CPixelBuffer loads mask planes. Pictures are built with CBmpWriter from CPicture
 * values, read back from memory through ReadBytes, and compared byte by byte with the rows a
 * bitmap stores. Poke32 and direct byte writes damage single header fields to check that bad files
 * are refused. The mask cases give CPixelBuffer a kind, a depth and a size through CFakeOwner, and
 * check that the plane follows the row order that kind implies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/comp_file.h"
#include "engine/image_file.h"
#include "engine/pixel_buffer.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/bmp_writer.h"

namespace {

// Copies the bytes into a string so that CTempFolder::WriteFile can store binary data.
std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A picture whose every byte differs, so that any row or byte mix-up shows.
CPicture Numbered(int width, int height, int bitCount) {
    CPicture picture = CPicture::Make(width, height, bitCount);
    // Byte i gets i*7+1 truncated to 8 bits, so bytes 0, 1 and 2 are 1, 8 and 15. Because 7 and
    // 256 share no factor, values repeat only every 256 bytes.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return picture;
}

// Reads bmp from an in-memory copy of bytes and returns what CBmpFile::Read reports.
bool ReadBytes(CBmpFile& bmp, const Bytes& bytes) {
    CMemoryFile file;
    file.Assign(bytes);
    return bmp.Read(file);
}

// Writes a little-endian value into a built file (for broken headers).
void Poke32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    // Byte at+i gets bits 8i to 8i+7, least significant first. For example, 16385 (0x4001) is
    // written as 01 40 00 00.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Pixel buffer owner that reports a fixed kind, depth and size given at construction, so a test
// can choose the row order and plane layout CPixelBuffer picks.
class CFakeOwner : public CPixelBufferOwner {
public:
    CFakeOwner(int kind, int bpp, int width, int height) : m_Kind(kind), m_Bpp(bpp), m_Width(width), m_Height(height) {}
    int GetKind() override { return m_Kind; }
    int GetBpp() override { return m_Bpp; }
    void GetSize(int& width, int& height) override {
        width = m_Width;
        height = m_Height;
    }

private:
    int m_Kind, m_Bpp, m_Width, m_Height;
};

}  // namespace

// The expected pitch is width times bytes per pixel, rounded up to a multiple of four. Width 5 at
// 24 bits is 15 bytes, padded to 16; width 4 is 12, already aligned. Eight-bit pictures are read
// as 24-bit, so their pitches match the 24-bit rows.
TEST(BmpFile, RowsArePaddedToFourBytesAndKeptBottomUp) {
    struct Case {
        int width, bitCount, pitch;
    };
    const Case cases[] = {
        {1, 24, 4},  {2, 24, 8},  {3, 24, 12}, {4, 24, 12}, {5, 24, 16},
        {1, 32, 4},  {2, 32, 8},  {3, 32, 12}, {4, 32, 16}, {5, 32, 20},
        {1, 8, 4},   {2, 8, 8},   {3, 8, 12},  {4, 8, 12},  {5, 8, 16},  // expanded to 24 bits
    };
    for (const auto& c : cases) {
        CPicture picture = Numbered(c.width, 3, c.bitCount);
        CBmpFile bmp;
        ASSERT_TRUE(ReadBytes(bmp, CBmpWriter::Build(picture))) << c.width << "x" << c.bitCount;
        EXPECT_EQ(bmp.GetPitch(), c.pitch) << c.width << "x" << c.bitCount;
        EXPECT_EQ(bmp.GetBitCount(), c.bitCount == 8 ? 24 : c.bitCount);
        int w = 0, h = 0;
        bmp.GetSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, 3);
        // Eight-bit source bytes are palette indexes rather than the stored colours, so their rows
        // cannot be compared with the source; the palette test covers them.
        if (c.bitCount == 8) continue;
        // Row 0 of the buffer is the picture's bottom row.
        std::size_t row = static_cast<std::size_t>(c.width * c.bitCount / 8);
        for (int y = 0; y < 3; ++y) {
            // Only the first row bytes of each pitch are compared, so padding is never checked.
            // For width 5 at 24 bits, that is 15 of the 16 bytes.
            EXPECT_EQ(std::memcmp(bmp.GetPixels() + y * c.pitch, picture.pixels.data() + (2 - y) * row, row), 0)
                << c.width << "x" << c.bitCount << " row " << y;
        }
    }
}

TEST(BmpFile, AHandMadeThreeByTwoPictureKeepsItsBottomRowFirst) {
    // Written out byte by byte: a 24-bit 3 x 2 picture, rows of 9 bytes padded
    // to 12, the bottom row first in the file.
    const Bytes file = {
        'B', 'M', 78, 0, 0, 0,  // type, file size
        0, 0, 0, 0,             // reserved
        54, 0, 0, 0,            // pixel data offset
        40, 0, 0, 0,            // info header size
        3, 0, 0, 0,             // width
        2, 0, 0, 0,             // height: positive, bottom-up
        1, 0, 24, 0,            // planes, bits per pixel
        0, 0, 0, 0,             // no compression
        24, 0, 0, 0,            // image size
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // bottom row: blue, green, red (each B, G, R), padding
        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xEE, 0xEE, 0xEE,
        // top row: white, black, grey 0x102030 (R 0x10, G 0x20, B 0x30), padding
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x30, 0x20, 0x10, 0xEE, 0xEE, 0xEE,
    };
    // 14-byte file header plus 40-byte info header plus 2 rows of 12 bytes makes 78, which matches
    // the size field.
    ASSERT_EQ(file.size(), 78u);
    CBmpFile bmp;
    ASSERT_TRUE(ReadBytes(bmp, file));
    int w = 0, h = 0;
    bmp.GetSize(w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(bmp.GetPitch(), 12);
    EXPECT_EQ(bmp.GetBitCount(), 24);
    // The rows stay in the file's order: the bottom row first in memory.
    EXPECT_EQ(std::vector<BYTE>(bmp.GetPixels(), bmp.GetPixels() + 9),
              (std::vector<BYTE>{0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF}));
    // Offset 12 is the second stored row. The 0xEE padding at offsets 9 to 11 lies between the two
    // compared ranges.
    EXPECT_EQ(std::vector<BYTE>(bmp.GetPixels() + 12, bmp.GetPixels() + 21),
              (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x30, 0x20, 0x10}));
}

// Index 255 maps to 0xFFEEDD, which the expanded buffer stores as DD EE FF, lowest byte first,
// matching B, G, R order. Each 3-pixel row becomes 9 colour bytes plus 3 zero padding bytes, 24
// bytes in all.
TEST(BmpFile, EightBitPicturesExpandThroughThePalette) {
    CPicture picture = CPicture::Make(3, 2, 8);
    picture.palette[0] = 0x000000;
    picture.palette[1] = 0x102030;
    picture.palette[255] = 0xFFEEDD;
    const std::uint8_t indexes[] = {1, 0, 255, 255, 1, 0};  // top row first
    std::memcpy(picture.pixels.data(), indexes, sizeof(indexes));
    CBmpFile bmp;
    ASSERT_TRUE(ReadBytes(bmp, CBmpWriter::Build(picture)));
    // The header reports 24 bits after expansion, not the 8 bits written in the file.
    EXPECT_EQ(bmp.GetInfoHeader().bitCount, 24);
    const BYTE* p = bmp.GetPixels();
    // Bottom row first, B G R.
    const std::vector<BYTE> expected = {0xDD, 0xEE, 0xFF, 0x30, 0x20, 0x10, 0x00, 0x00, 0x00, 0, 0, 0,
                                        0x30, 0x20, 0x10, 0x00, 0x00, 0x00, 0xDD, 0xEE, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(p, p + 24), expected);
}

// Each case changes one field of a valid 4 x 4 24-bit file and expects Read to fail and leave no
// pixel buffer. Offsets 18, 22 and 28 are the width, height and bit count, following the layout of
// the hand-made file above. The value 16385 is refused both as a width and as a height.
TEST(BmpFile, RefusesWhatItCannotRead) {
    Bytes good = CBmpWriter::Build(Numbered(4, 4, 24));
    struct Case {
        const char* title;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"4 bits", 28, 4},
        {"16 bits", 28, 16},
        {"1 bit", 28, 1},
        {"zero width", 18, 0},
        {"negative width", 18, 0xFFFFFFFF},
        {"top-down", 22, static_cast<std::uint32_t>(-4)},
        {"too wide", 18, 16385},
        {"too tall", 22, 16385},
        {"not BM", 0, 0x4142},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        // The bit count is a 16-bit field, so only two bytes are written and the planes field just
        // before it is left alone.
        if (c.at == 28) {
            bad[28] = static_cast<std::uint8_t>(c.value);
            bad[29] = static_cast<std::uint8_t>(c.value >> 8);
        } else if (c.at == 0) {
            // Writing 'B','A' replaces the 'B','M' type marker.
            bad[0] = 'B';
            bad[1] = 'A';
        } else {
            Poke32(bad, c.at, c.value);
        }
        CBmpFile bmp;
        EXPECT_FALSE(ReadBytes(bmp, bad)) << c.title;
        EXPECT_EQ(bmp.GetPixels(), nullptr) << c.title;
    }
    CBmpFile bmp;
    // 53 bytes is one short of the 54 header bytes, so a truncated header fails.
    EXPECT_FALSE(ReadBytes(bmp, Bytes(good.begin(), good.begin() + 53)));
}

// A truncated pixel area is read as far as it goes and the rest is zero. At 2 x 2 and 24 bits the
// pitch is 8. Keeping 54 + 8 + 3 bytes leaves the bottom row's 6 pixel bytes, its 2 padding bytes
// as the writer stored them, and 3 bytes of the top row.
TEST(BmpFile, MissingPixelDataReadsAsZero) {
    CPicture picture = CPicture::Make(2, 2, 24);
    for (auto& b : picture.pixels) b = 0xFF;
    Bytes bytes = CBmpWriter::Build(picture);
    bytes.resize(54 + 8 + 3);  // the bottom row and half of the top one
    CBmpFile bmp;
    ASSERT_TRUE(ReadBytes(bmp, bytes));
    const BYTE* p = bmp.GetPixels();
    EXPECT_EQ(std::vector<BYTE>(p, p + 16),
              (std::vector<BYTE>{255, 255, 255, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}));
    // A header size that points far beyond the file gives an all-zero picture.
    Bytes far = CBmpWriter::Build(picture);
    Poke32(far, 14, 0xFFFFFFF0);
    // The same bmp is read again, so the all-zero result also shows that pixels from the earlier
    // read are not kept.
    ASSERT_TRUE(ReadBytes(bmp, far));
    EXPECT_EQ(std::vector<BYTE>(bmp.GetPixels(), bmp.GetPixels() + 16), std::vector<BYTE>(16, 0));
}

// Names ending in .bmp load in any case. Other extensions fail even when the content is a bitmap.
// A member of an archive named after its folder (ev.dat holding e.bmp) also loads. A 2-pixel
// 32-bit row is 8 bytes, so a loaded picture has pitch 8 and a failed one 0.
TEST(BmpFile, TheOpenerReadsBmpNamesOnlyThroughTheFileFront) {
    CTempFolder folder;
    Bytes bmp = CBmpWriter::Build(Numbered(2, 2, 32));
    folder.WriteFile("bg/a.bmp", AsString(bmp));
    folder.WriteFile("bg/b.BMP", AsString(bmp));
    folder.WriteFile("bg/c.png", AsString(bmp));
    folder.WriteFile("bg/d.bmpx", AsString(bmp));
    CArchiveWriter archive;
    archive.AddMember("e.bmp", bmp);
    folder.WriteFile("ev.dat", AsString(archive.Build()));
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"bg\\a.bmp", true}, {"BG\\B.BMP", true}, {"bg\\c.png", false},
                          {"bg\\d.bmpx", false}, {"ev\\e.bmp", true}, {"bg\\none.bmp", false}};
    for (const auto& c : cases) {
        CImageFileOpener opener;
        EXPECT_EQ(opener.Load(c.name), c.loads) << c.name;
        EXPECT_EQ(opener.GetReader() != nullptr, c.loads) << c.name;
        EXPECT_EQ(opener.GetPitch(), c.loads ? 8 : 0) << c.name;
    }
}

// The mask file holds width*height bytes, top row first. Kinds the cases mark top-down keep that
// order, while bottom-up kinds swap the rows. At 24 bits each mask byte is repeated three times,
// so the plane is 18 bytes instead of 6.
TEST(PixelBuffer, MasksFollowTheOwnersRowOrder) {
    CTempFolder folder;
    folder.WriteFile("a.alp", std::string("\x01\x02\x03\x04\x05\x06", 6));  // 3 x 2, top row first
    struct Case {
        int kind, bpp;
        std::vector<BYTE> plane;
    };
    const Case cases[] = {
        {21, 16, {1, 2, 3, 4, 5, 6}},  // DirectDraw: top-down
        {23, 32, {1, 2, 3, 4, 5, 6}},
        {33, 32, {4, 5, 6, 1, 2, 3}},  // DIB-based: bottom-up
        {13, 15, {4, 5, 6, 1, 2, 3}},
        {22, 24, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}},
        {33, 24, {4, 4, 4, 5, 5, 5, 6, 6, 6, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        CFakeOwner owner(c.kind, c.bpp, 3, 2);
        CPixelBuffer buffer(&owner);
        ASSERT_TRUE(buffer.Load("a.alp")) << c.kind << "/" << c.bpp;
        ASSERT_EQ(buffer.GetPlaneSize(), c.plane.size());
        EXPECT_EQ(std::vector<BYTE>(buffer.GetPixels(), buffer.GetPixels() + c.plane.size()), c.plane)
            << c.kind << "/" << c.bpp;
    }
}

// Only the first 6 bytes are used, and positions a short file lacks are filled with 255 before any
// row swap. With 5 bytes, the source rows are 10 11 12 and 13 14 255, so a bottom-up owner gets 13
// 14 255 first.
TEST(PixelBuffer, MasksOfAnySizeGiveTheirFirstWidthTimesHeightBytes) {
    CTempFolder folder;
    folder.WriteFile("short.alp", std::string("\x10\x11\x12\x13\x14", 5));
    folder.WriteFile("long.alp", std::string("\x10\x11\x12\x13\x14\x15\x16", 7));
    folder.WriteFile("empty.alp", std::string());
    struct Case {
        const char* name;
        int kind;
        std::vector<BYTE> plane;  // in the owner's row order
    };
    const Case cases[] = {
        {"short.alp", 21, {0x10, 0x11, 0x12, 0x13, 0x14, 255}},  // top-down: the lacking byte is the last
        {"short.alp", 31, {0x13, 0x14, 255, 0x10, 0x11, 0x12}},  // bottom-up: it is in the first row
        {"long.alp", 21, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}},
        {"long.alp", 31, {0x13, 0x14, 0x15, 0x10, 0x11, 0x12}},
        {"empty.alp", 31, std::vector<BYTE>(6, 255)},
    };
    for (const auto& c : cases) {
        CFakeOwner owner(c.kind, 32, 3, 2);
        CPixelBuffer buffer(&owner);
        ASSERT_TRUE(buffer.Load(c.name)) << c.name;
        ASSERT_TRUE(buffer.HasPlane()) << c.name;
        EXPECT_EQ(std::vector<BYTE>(buffer.GetPixels(), buffer.GetPixels() + 6), c.plane) << c.name << " " << c.kind;
    }
}

// With no mask file, Load fails and HasPlane is false, yet GetPixels still gives a plane of 255
// for a 32-bit owner; an 8-bit owner gets no plane at all.
TEST(PixelBuffer, AMissingMaskLeavesNoPlaneAndAnOpaqueDefault) {
    CTempFolder folder;
    CFakeOwner owner(31, 32, 3, 2);
    CPixelBuffer buffer(&owner);
    EXPECT_FALSE(buffer.Load("none.alp"));
    EXPECT_FALSE(buffer.HasPlane());
    BYTE* plane = buffer.GetPixels();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(std::vector<BYTE>(plane, plane + 6), std::vector<BYTE>(6, 255));
    CFakeOwner eightBit(31, 8, 3, 2);
    CPixelBuffer none(&eightBit);
    EXPECT_EQ(none.GetPixels(), nullptr);
}
