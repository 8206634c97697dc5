// The memory surfaces: creation, kinds, fills, row order and the blit forms.
#include <gtest/gtest.h>

#include "graphics/alpha_image.h"
#include "graphics/memory_surface.h"
#include "platform/gdi.h"
#include "surface_kit.h"

namespace {

using kit::Rect;

TEST(SurfaceColors, ConvertColorRefToEachDepth) {
    // Red 0xF8 becomes 31 in 5 bits, green 0x84 (132) becomes 33 in 6 bits or 16 in 5 bits, and
    // blue 0x18 becomes 3.
    const COLORREF c = RGB(0xF8, 0x84, 0x18);  // red 31, green 33 (6 bits) / 16 (5 bits), blue 3
    EXPECT_EQ(ColorTo555(c), (31 << 10) | (16 << 5) | 3);
    EXPECT_EQ(ColorTo565(c), (31 << 11) | (33 << 5) | 3);
    // The 32-bit form puts red in the high byte, which reverses the COLORREF byte order.
    EXPECT_EQ(ColorTo32(c), 0xF88418u);
    // Both results have only the green field set, and it is full: 5 bits at 15 and 6 bits at 16.
    EXPECT_EQ(ColorToPixel(kDefaultColorKey, 15), 0x03E0u);
    EXPECT_EQ(ColorToPixel(kDefaultColorKey, 16), 0x07E0u);
    // The mask file name is the picture name with .bmp replaced by .alp.
    EXPECT_EQ(GetMaskFileName("obj\\b_000_002.bmp"), "obj\\b_000_002.alp");
}

TEST(DIBSurface, CreatesBottomUpRowsOfThePaddedPitch) {
    struct {
        int width, bpp, pitch, reported;
    } const cases[] = {{1, 24, 4, 24}, {3, 24, 12, 24}, {5, 24, 16, 24}, {5, 0, 16, 24}, {5, 32, 20, 32}};
    for (const auto& c : cases) {
        CDIBSurface s;
        ASSERT_TRUE(s.Create(nullptr, c.width, 2, false, true, c.bpp));
        EXPECT_EQ(s.GetPitch(), c.pitch) << c.width << " at " << c.bpp;
        EXPECT_EQ(s.GetBpp(), c.reported);
        EXPECT_TRUE(s.IsValid());
        EXPECT_NE(s.GetBitmap(), nullptr);
    }
    CDIBSurface s;
    // Create accepts only 24 and 32 bits, which is why kit::MakeSurface reaches 15 and 16 through
    // SetBpp.
    for (int bpp : {8, 15, 16, 33}) EXPECT_FALSE(s.Create(nullptr, 4, 4, false, true, bpp)) << bpp;
    // A zero width fails and leaves the reused object invalid.
    EXPECT_FALSE(s.Create(nullptr, 0, 4, false, true, 24));
    EXPECT_FALSE(s.IsValid());
}

TEST(DIBSurface, KindFollowsTheKeyAndThePlane) {
    CDIBSurface s;
    ASSERT_TRUE(s.Create(nullptr, 3, 2, false, true, 24));
    // The kind goes 1 for a plain surface, 2 once it has a color key, and 3 once GetAlphaPlane has
    // made a plane.
    EXPECT_EQ(s.GetKind(), 1);
    s.SetColorKey(0x123456);
    EXPECT_EQ(s.GetKind(), 2);
    EXPECT_EQ(s.GetColorKey(), 0x123456u);
    BYTE* plane = s.GetAlphaPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(s.GetKind(), 3);
    // A 3x2 plane at 24 bits has 18 bytes, and the last one, index 17, starts at 255.
    EXPECT_EQ(plane[3 * 3 * 2 - 1], 255);  // three opaque bytes per pixel at 24 bits
    s.Release();
    EXPECT_FALSE(s.IsValid());
    // Create with true as the fourth argument gives the default color key and kind 2 straight
    // away.
    ASSERT_TRUE(s.Create(nullptr, 3, 2, true, true, 32));
    EXPECT_EQ(s.GetKind(), 2);
    EXPECT_EQ(s.GetColorKey(), kDefaultColorKey);
}

TEST(DIBSurface, FillsWriteWholePixelsInsideTheSurface) {
    CDIBSurface s24;
    ASSERT_TRUE(s24.Create(nullptr, 3, 4, false, true, 24));
    // The top row of the picture is the last memory row.
    s24.FillRect(RGB(1, 2, 3), 0, 0, 3, 1);
    // Rows are stored bottom-up, so picture row 0 is memory row 3 of 4, with its bytes in blue,
    // green, red order.
    const BYTE* last = s24.GetPixels() + 3 * s24.GetPitch();
    EXPECT_EQ(last[0], 3);
    EXPECT_EQ(last[1], 2);
    EXPECT_EQ(last[2], 1);
    EXPECT_EQ(s24.GetPixels()[0], 0);
    // Cut to the surface, whatever the rectangle.
    s24.FillRect(RGB(9, 9, 9), -50, 2, 50, 99);
    EXPECT_EQ(kit::Get(s24, 2, 3), 0x090909u);
    EXPECT_EQ(kit::Get(s24, 0, 1), 0u);

    CDIBSurface s32;
    ASSERT_TRUE(s32.Create(nullptr, 2, 2, false, true, 32));
    s32.Fill(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(kit::Get(s32, 1, 1), 0x00123456u);
    ASSERT_TRUE(s32.SetBpp(16));
    s32.Fill(RGB(0xFF, 0xFF, 0xFF));
    // After relabelling to 16 bits, white fills every 2-byte pixel with 0xFFFF.
    EXPECT_EQ(kit::Get(s32, 1, 1), 0xFFFFu);
}

TEST(DIBSurface, DepthCanBeRelabelledWhenTheRowsFit) {
    CDIBSurface s;
    // A 4-pixel row at 24 bits is 12 bytes: a 32-bit row (16 bytes) does not fit, a 16-bit row (8
    // bytes) does, and 8 bits is refused.
    ASSERT_TRUE(s.Create(nullptr, 4, 2, false, true, 24));  // pitch 12
    EXPECT_FALSE(s.SetBpp(32));
    EXPECT_TRUE(s.SetBpp(16));
    EXPECT_FALSE(s.SetBpp(8));
    EXPECT_EQ(s.GetBpp(), 16);
    ASSERT_TRUE(s.Create(nullptr, 4, 2, false, true, 32));
    BYTE* before = s.GetPixels();
    // With a pitch of 16, every supported depth fits, and relabelling keeps both the pitch and the
    // pixel buffer.
    for (int bpp : {15, 16, 24, 32}) {
        EXPECT_TRUE(s.SetBpp(bpp));
        EXPECT_EQ(s.GetBpp(), bpp);
        EXPECT_EQ(s.GetPitch(), 16);
        EXPECT_EQ(s.GetPixels(), before);
    }
    // A plane made at 32 bits (one byte per pixel) is remade for 24 bits (three).
    s.SetBpp(32);
    s.GetAlphaPlane()[0] = 7;
    ASSERT_TRUE(s.SetBpp(24));
    EXPECT_EQ(s.GetKind(), 3);
    // The plane is now 4 * 2 * 3 = 24 bytes, and its last byte is opaque.
    EXPECT_EQ(s.GetAlphaPlane()[4 * 2 * 3 - 1], 255);
}

TEST(DIBSurface, DeviceContextDrawsIntoThePixels) {
    CDIBSurface s;
    ASSERT_TRUE(s.Create(nullptr, 2, 2, false, true, 32));
    HDC dc = s.GetDC();
    ASSERT_NE(dc, nullptr);
    // One bottom-up 24-bit picture row of two pixels, drawn at the top row.
    const BYTE row[8] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0};
    BITMAPINFO info = MakeBitmapInfo(2, 1, 24);
    // Returns the number of scan lines set; with a height of 1 the row lands on picture row 0.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 2, 1, 0, 0, 0, 1, row, &info, DIB_RGB_COLORS), 1);
    // The DC is handed back before the pixels are read through kit::Get.
    s.ReleaseDC(dc);
    EXPECT_EQ(kit::Get(s, 0, 0), 0x302010u);
    EXPECT_EQ(kit::Get(s, 1, 0), 0x605040u);
    EXPECT_EQ(kit::Get(s, 0, 1), 0u);
}

TEST(MemorySurface, ForwardsToTheSurfaceItMakes) {
    CMemorySurface empty;
    int w = 1, h = 1;
    empty.GetSize(w, h);
    // GetSize on an empty wrapper sets both values to zero.
    EXPECT_EQ(w + h, 0);
    EXPECT_EQ(empty.GetKind(), 0);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetPixels(), nullptr);
    EXPECT_EQ(empty.GetAlphaPlane(), nullptr);
    EXPECT_EQ(empty.Lock(), 0);
    // Fill and Load do nothing when there is no inner surface, and a failed Load does not make
    // one.
    empty.Fill(0xFFFFFF);
    EXPECT_FALSE(empty.Load("missing.bmp", false, true, 0));
    EXPECT_EQ(empty.GetSurface(), nullptr);

    CMemorySurface m;
    EXPECT_FALSE(m.Create(nullptr, 0, 0, false, true, 0));
    EXPECT_EQ(m.GetSurface(), nullptr);
    ASSERT_TRUE(m.Create(nullptr, 640, 480, false, true, 0));
    // A depth of 0 becomes 24, as with the DIB surface.
    EXPECT_EQ(m.GetBpp(), 24);
    EXPECT_EQ(m.GetKind(), 1);
    m.SetColorKey(0x00FF00);
    EXPECT_EQ(m.GetKind(), 2);
    m.GetAlphaPlane();
    EXPECT_EQ(m.GetKind(), 3);
    // Creating again replaces the inner surface, so the kind drops back to 1.
    ASSERT_TRUE(m.Create(nullptr, 4, 4, false, true, 32));
    EXPECT_EQ(m.GetKind(), 1);
    EXPECT_EQ(m.GetPitch(), 16);
    RECT r{0, 0, 4, 4};
    // r is assigned first and then mapped; picture row 0 of a 4-row surface is memory row 3.
    m.MapRectToRows(r = RECT{0, 0, 4, 1});
    EXPECT_EQ(r.top, 3);

    // Blits in both directions go through the inner surface.
    auto src = kit::MakeSurface(2, 1, 32);
    kit::Put(*src, 0, 0, 0x111111);
    kit::Put(*src, 1, 0, 0x222222);
    // The source's second pixel lands at (1 + 1, 2).
    m.Blt(src.get(), 1, 2);
    EXPECT_EQ(kit::Get(m, 2, 2), 0x222222u);
    auto back = kit::MakeSurface(4, 4, 32);
    back->Blt(&m, 0, 0);
    // Copying m back at (0, 0) puts the first source pixel, written at (1, 2), at (1, 2).
    EXPECT_EQ(kit::Get(*back, 1, 2), 0x111111u);
}

TEST(SurfaceBlits, FullFormsScaleWhenTheSizesDiffer) {
    // The smooth and alpha blits read the blend tables, so they are built first.
    CBlendTables::BuildAll();
    auto src = kit::MakeSurface(2, 2, 32);
    kit::Put(*src, 0, 0, 0x000000);
    kit::Put(*src, 1, 0, 0x646464);
    kit::Put(*src, 0, 1, 0x000000);
    kit::Put(*src, 1, 1, 0x646464);
    auto point = kit::MakeSurface(3, 2, 32), smooth = kit::MakeSurface(3, 2, 32), faded = kit::MakeSurface(3, 2, 32);
    const RECT d = Rect(0, 0, 3, 2), s = Rect(0, 0, 2, 2);
    point->Blt(d, src.get(), s, d);
    smooth->BltSmooth(d, src.get(), s, d);
    faded->BltSmoothAlpha(d, src.get(), s, d, 0);  // below 1: nothing
    EXPECT_EQ(kit::Get(*point, 1, 0), 0x000000u);
    // Spreading 2 columns over 3, the point copy takes column 0 for x = 1, while the smooth copy
    // blends halfway: 100 / 2 = 50, which is 0x32.
    EXPECT_EQ(kit::Get(*smooth, 1, 0), 0x323232u);
    EXPECT_EQ(kit::Get(*faded, 2, 0), 0u);
    // Equal sizes take the unscaled blits.
    kit::CPinnedCpu pin(true, true);
    // Source (1, 0) lands at (1 + 1, 0); the source's first pixel, which is black, goes to (1, 0).
    faded->BltSmooth(src.get(), 1, 0);
    EXPECT_EQ(kit::Get(*faded, 2, 0), 0x646464u);
    faded->BltSmoothAlpha(src.get(), 0, 0, 255);
    // The 100-level source pixel over the black (1, 0) at level 255 gives 100 * 255 / 256 = 99.6,
    // floored to 99, which is 0x63.
    EXPECT_EQ(kit::Get(*faded, 1, 0), 0x636363u);  // 100 at 255/256
}

TEST(AlphaImage, CannotBeCreatedAndStaysEmptyWithoutAPicture) {
    CAlphaImage image;
    // Create fails even for an ordinary size and depth, and a failed Load leaves depth, pixels and
    // DC all empty.
    EXPECT_FALSE(image.Create(nullptr, 4, 4, false, true, 24));
    EXPECT_FALSE(image.Load("nothing.png", true, true, 0));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetBpp(), 0);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetDC(), nullptr);
}

}  // namespace
