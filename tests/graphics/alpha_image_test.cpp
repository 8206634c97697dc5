// Pictures loaded from files with their masks, as surfaces and as blit sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "graphics/alpha_image.h"
#include "graphics/blt_copy.h"
#include "graphics/memory_surface.h"
#include "surface_kit.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/bmp_writer.h"

namespace {

// Copies the bytes into a string for CTempFolder::WriteFile.
std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A picture whose pixel (x, y) has blue x, green y and red 200.
CPicture Positions(int width, int height, int bitCount) {
    // For example, pixel (1, 2) is 0xC80201; widths and heights stay under 256 so x and y fit
    // their bytes.
    CPicture picture = CPicture::Make(width, height, bitCount);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Set(x, y, 0xC80000u | (static_cast<std::uint32_t>(y) << 8) | x);
    return picture;
}

class AlphaImageFiles : public testing::Test {
protected:
    // Builds the shared blend tables before each test, since the blits read them.
    void SetUp() override { CBlendTables::BuildAll(); }
    void WritePicture(const std::string& name, const CPicture& picture) {
        m_Folder.WriteFile(name, AsString(CBmpWriter::Build(picture)));
    }
    CTempFolder m_Folder;
};

TEST_F(AlphaImageFiles, LoadsAPictureUprightWithItsKind) {
    WritePicture("obj/a.bmp", Positions(5, 3, 24));
    CAlphaImage image;
    // With the second argument false the kind is 11; with it true the kind is 12 and the default
    // colour key is set.
    ASSERT_TRUE(image.Load("obj\\a.bmp", false, true, 0));
    int w = 0, h = 0;
    image.GetSize(w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(image.GetBpp(), 24);
    // 5 pixels at 3 bytes make 15 bytes, and rows are padded to 4 bytes, which gives a pitch of
    // 16.
    EXPECT_EQ(image.GetPitch(), 16);
    EXPECT_EQ(image.GetKind(), 11);  // no mask file: not kind 13
    EXPECT_EQ(kit::Get(image, 4, 0), 0xC80004u);
    EXPECT_EQ(kit::Get(image, 1, 2), 0xC80201u);
    ASSERT_TRUE(image.Load("obj\\a.bmp", true, true, 0));
    EXPECT_EQ(image.GetKind(), 12);
    EXPECT_EQ(image.GetColorKey(), kDefaultColorKey);
    image.SetColorKey(0x123456);  // stores, the key stays on
    EXPECT_EQ(image.GetKind(), 12);
    // A failed load leaves the image invalid.
    EXPECT_FALSE(image.Load("obj\\missing.bmp", false, true, 0));
    EXPECT_FALSE(image.IsValid());
}

TEST_F(AlphaImageFiles, ReadsTheMaskBesideThePicture) {
    WritePicture("obj/b_000_002.bmp", Positions(3, 2, 24));
    // Top row first: the mask of (2, 0) is 9, of (0, 1) is 200.
    m_Folder.WriteFile("obj/b_000_002.alp", AsString(CBmpWriter::BuildMask({0, 255, 9, 200, 128, 1})));
    CMemorySurface surface;
    ASSERT_TRUE(surface.Load("obj\\b_000_002.bmp", true, true, 0));
    EXPECT_EQ(surface.GetKind(), 13);
    // The mask value is held once per colour byte, so all three bytes at (2, 0) read 9.
    const BYTE* at20 = kit::PlaneAt(surface, 2, 0);
    EXPECT_EQ(at20[0], 9);
    EXPECT_EQ(at20[1], 9);
    EXPECT_EQ(at20[2], 9);
    EXPECT_EQ(kit::PlaneAt(surface, 0, 1)[2], 200);

    // A shorter mask is still the picture's: the pixels it lacks stay opaque.
    m_Folder.WriteFile("obj/b_000_002.alp", AsString(CBmpWriter::BuildMask({0, 255, 9})));
    ASSERT_TRUE(surface.Load("obj\\b_000_002.bmp", true, true, 0));
    EXPECT_EQ(surface.GetKind(), 13);
    EXPECT_EQ(kit::PlaneAt(surface, 2, 0)[0], 9);
    EXPECT_EQ(kit::PlaneAt(surface, 0, 1)[0], 255);
}

TEST_F(AlphaImageFiles, AHandMadeBottomUpFileLoadsUpright) {
    // A 24-bit 3 x 2 file written out byte by byte: the bottom row (blue, green,
    // red) comes first, then the top row (white, black, 0x102030).
    const std::string file = std::string("BM\x4E\0\0\0\0\0\0\0\x36\0\0\0", 14) +
                             std::string("\x28\0\0\0\x03\0\0\0\x02\0\0\0\x01\0\x18\0", 16) +
                             std::string(24, '\0') +
                             std::string("\xFF\0\0\0\xFF\0\0\0\xFF\xEE\xEE\xEE", 12) +
                             std::string("\xFF\xFF\xFF\0\0\0\x30\x20\x10\xEE\xEE\xEE", 12);
    // 14 + 16 + 24 + 12 + 12 bytes.
    ASSERT_EQ(file.size(), 78u);
    m_Folder.WriteFile("hand.bmp", file);
    CAlphaImage image;
    ASSERT_TRUE(image.Load("hand.bmp", false, true, 0));
    // Picture coordinates, top row first; 0x00RRGGBB.
    const DWORD top[] = {0xFFFFFF, 0x000000, 0x102030};
    const DWORD bottom[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(kit::Get(image, x, 0), top[x]) << x;
        EXPECT_EQ(kit::Get(image, x, 1), bottom[x]) << x;
    }
}

TEST_F(AlphaImageFiles, ThirtyTwoAndEightBitPicturesKeepTheirColours) {
    WritePicture("a32.bmp", Positions(3, 2, 32));
    // Two palette entries; pixel 0 uses index 1, so it reads back as 0x405060 once loaded as 24
    // bits.
    CPicture palette = CPicture::Make(2, 1, 8);
    palette.palette = {0x102030, 0x405060};
    palette.Set(0, 0, 1);
    palette.Set(1, 0, 0);
    WritePicture("a8.bmp", palette);
    CAlphaImage wide, indexed;
    ASSERT_TRUE(wide.Load("a32.bmp", false, true, 0));
    EXPECT_EQ(wide.GetBpp(), 32);
    // Only the colour bytes are compared, since a 32-bit pixel carries a fourth byte.
    EXPECT_EQ(kit::Get(wide, 2, 1) & 0xFFFFFF, 0xC80102u);
    ASSERT_TRUE(indexed.Load("a8.bmp", false, true, 0));
    EXPECT_EQ(indexed.GetBpp(), 24);
    EXPECT_EQ(kit::Get(indexed, 0, 0), 0x405060u);
    // Drawn 1:1 onto a surface of its own depth.
    auto target = kit::MakeSurface(3, 2, 32);
    target->Blt(&wide, 0, 0);
    EXPECT_EQ(kit::Get(*target, 2, 1) & 0xFFFFFF, 0xC80102u);
}

TEST_F(AlphaImageFiles, BlitsThroughItsMaskUpright) {
    WritePicture("p.bmp", Positions(2, 2, 24));
    m_Folder.WriteFile("p.alp", AsString(CBmpWriter::BuildMask({255, 0, 0, 255})));
    CAlphaImage image;
    ASSERT_TRUE(image.Load("p.bmp", false, true, 0));
    kit::CPinnedCpu pin(false, false);
    auto target = kit::MakeSurface(3, 3, 24);
    kit::PutAll(*target, 0x111111);
    // The image lands at (1, 1), so its mask 255, 0, 0, 255 falls on (1, 1), (2, 1), (1, 2) and
    // (2, 2).
    target->Blt(&image, 1, 1);
    // Plane 255 without MMX: d + (s - d) * 255 / 256 per byte, toward zero.
    auto blend = [](int s, int d) { return static_cast<DWORD>(d + (s - d) * 255 / 256); };
    // For example, blend(200, 0x11) is 17 + 183 * 255 / 256 = 199, and blend(0, 0x11) is 17 - 16 =
    // 1.
    EXPECT_EQ(kit::Get(*target, 1, 1), blend(0, 0x11) | blend(0, 0x11) << 8 | blend(200, 0x11) << 16);
    EXPECT_EQ(kit::Get(*target, 2, 1), 0x111111u);  // plane 0
    EXPECT_EQ(kit::Get(*target, 1, 2), 0x111111u);
    EXPECT_EQ(kit::Get(*target, 2, 2), blend(1, 0x11) | blend(1, 0x11) << 8 | blend(200, 0x11) << 16);
    // (0, 0) is outside the image and keeps the fill.
    EXPECT_EQ(kit::Get(*target, 0, 0), 0x111111u);
}

TEST_F(AlphaImageFiles, TheReaderDrawsThePictureIntoADeviceContext) {
    WritePicture("d.bmp", Positions(4, 3, 24));
    CBmpFile bmp;
    ASSERT_TRUE(bmp.Load("d.bmp"));
    // The same file drawn through a device context must give the same pixel values on 24-bit and
    // 32-bit targets.
    for (int bpp : {24, 32}) {
        CDIBSurface surface;
        ASSERT_TRUE(surface.Create(nullptr, 4, 3, false, true, bpp));
        HDC dc = surface.GetDC();
        bmp.BitBlt(dc, 0, 0, 0, 0);
        surface.ReleaseDC(dc);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(kit::Get(surface, x, y), 0xC80000u | static_cast<DWORD>(y) << 8 | static_cast<DWORD>(x));
    }
}

}  // namespace
