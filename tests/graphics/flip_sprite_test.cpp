#include <gtest/gtest.h>

#include "graphics/flip_sprite.h"
#include "tests/graphics/surface_kit.h"
#include "tests/support/surface_pictures.h"

namespace {

// A picture whose every pixel differs: value from x and y, in the depth's range.
DWORD Pattern(int x, int y, int bpp) {
    DWORD v = static_cast<DWORD>(x * 37 + y * 1009 + 1);
    return bpp == 15 ? (v & 0x7FFF) : bpp == 16 ? (v & 0xFFFF) : (v & 0xFFFFFF);
}

std::unique_ptr<CDIBSurface> MakePicture(int w, int h, int bpp) {
    auto s = kit::MakeSurface(w, h, bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) kit::Put(*s, x, y, Pattern(x, y, bpp));
    return s;
}

// Columns and rows of the target that differ from the background value.
RECT DrawnArea(CSurfaceBase& s, DWORD background) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    RECT r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (kit::Get(s, x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

constexpr DWORD kBack = 0xFFFFFF & 0x7FFF;  // a value no pattern pixel of these sizes takes

}  // namespace

TEST(FlipSprite, BoundsOfAQuarterTurn) {
    auto picture = MakePicture(100, 180, 32);
    auto target = kit::MakeSurface(640, 480, 32);
    CFlipSprite flip;
    flip.Init(picture.get(), 200, 100, 0, 0, 640, 480, 256);
    RECT r;
    flip.GetBoundsRect(r);
    EXPECT_EQ(r.right - r.left, 0);  // no target yet: empty
    flip.DrawInto(target.get(), 0, 0, 640, 480, 256);
    flip.GetBoundsRect(r);
    EXPECT_EQ(r.left, 214);
    EXPECT_EQ(r.top, 93);
    EXPECT_EQ(r.right, 286);
    EXPECT_EQ(r.bottom, 287);
    // What was drawn lies inside the bounds and fills their columns (the last
    // one steps just past the picture's right edge).
    RECT drawn = DrawnArea(*target, 0);
    EXPECT_EQ(drawn.left, 214);
    EXPECT_EQ(drawn.right, 285);
    EXPECT_GE(drawn.top, r.top);
    EXPECT_LE(drawn.bottom, r.bottom);
}

TEST(FlipSprite, AngleZeroIsACopyAtEveryDepth) {
    for (int bpp : {15, 16, 24, 32}) {
        auto picture = MakePicture(13, 9, bpp);
        auto target = kit::MakeSurface(30, 20, bpp);
        kit::PutAll(*target, kBack);
        CFlipSprite flip;
        flip.Init(picture.get(), 5, 4, 0, 0, 640, 480, 0);
        flip.DrawInto(target.get(), 0, 0, 640, 480, 1024);  // 1024 is the flat back: the same picture
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                bool inside = x >= 5 && x < 18 && y >= 4 && y < 13;
                ASSERT_EQ(kit::Get(*target, x, y), inside ? Pattern(x - 5, y - 4, bpp) : kBack)
                    << bpp << " " << x << "," << y;
            }
    }
}

TEST(FlipSprite, OppositeQuarterTurnsShearOppositeWays) {
    RECT area[2];
    int leftTop[2], rightTop[2];
    const int angles[2] = {256, 768};
    for (int i = 0; i < 2; ++i) {
        auto picture = MakePicture(100, 180, 24);
        auto target = kit::MakeSurface(300, 300, 24);
        kit::PutAll(*target, kBack);
        CFlipSprite flip;
        flip.Init(picture.get(), 100, 60, 0, 0, 300, 300, 0);
        flip.DrawInto(target.get(), 0, 0, 300, 300, angles[i]);
        area[i] = DrawnArea(*target, kBack);
        auto firstRow = [&](int x) {
            for (int y = 0; y < 300; ++y)
                if (kit::Get(*target, x, y) != kBack) return y;
            return -1;
        };
        leftTop[i] = firstRow(area[i].left);
        rightTop[i] = firstRow(area[i].right - 1);
    }
    EXPECT_EQ(area[0].left, area[1].left);
    EXPECT_EQ(area[0].right, area[1].right);
    EXPECT_LT(leftTop[0], rightTop[0]);  // first half: the left edge stands higher
    EXPECT_GT(leftTop[1], rightTop[1]);
}

TEST(FlipSprite, DrawsNothingOutsideItsClipOrAcrossDepths) {
    auto picture = MakePicture(40, 40, 16);
    auto target = kit::MakeSurface(100, 100, 16);
    kit::PutAll(*target, kBack);
    CFlipSprite flip;
    flip.Init(picture.get(), 10, 10, 0, 0, 50, 50, 100);
    flip.DrawInto(target.get(), 60, 60, 100, 100, 100);  // misses the stored clip
    EXPECT_EQ(DrawnArea(*target, kBack).right, 0);
    EXPECT_EQ(flip.GetClipRect().right, 50);  // the stored clip is back
    flip.DrawInto(target.get(), 0, 0, 30, 100, 0);  // cut at column 30
    EXPECT_EQ(DrawnArea(*target, kBack).right, 30);

    auto other = kit::MakeSurface(100, 100, 15);
    kit::PutAll(*other, kBack);
    flip.DrawInto(other.get(), 0, 0, 100, 100, 0);
    EXPECT_EQ(DrawnArea(*other, kBack).right, 0);
    picture->SetColorKey(0);
    flip.DrawInto(target.get(), 0, 0, 100, 100, 0);
    EXPECT_EQ(DrawnArea(*target, kBack).right, 30);
}

TEST(FlipSprite, NearEdgeOnItStaysInsideThePictureAndTheTarget) {
    // Near 512 the step per column is huge; the picture is a sliver and no read or
    // write leaves the surfaces (the sanitizers watch this).
    for (int angle : {505, 510, 511, 512, 513, 514, 1535, -513}) {  // the last two mask to 511
        auto picture = MakePicture(64, 90, 32);
        auto target = kit::MakeSurface(64, 90, 32);
        kit::PutAll(*target, kBack);
        CFlipSprite flip;
        flip.Init(picture.get(), 0, 0, -100, -100, 1000, 1000, angle);
        flip.DrawInto(target.get(), -100, -100, 1000, 1000, angle);
        RECT drawn = DrawnArea(*target, kBack);
        EXPECT_LE(drawn.right - drawn.left, 4) << angle;
    }
}

TEST(FlipSprite, AlphaPicturesBlendByTheirPlane) {
    kit::CPinnedCpu cpu(false, false);
    CBlendTables::BuildAll();
    struct Case {
        int bpp;
        BYTE alpha;
        DWORD expected;  // white over black
    };
    const Case cases[] = {
        {16, 0, 0x0000},     {16, 255, 0xFFFF},     {16, 128, 0x8410},
        {24, 0, 0x000000},   {24, 128, 0x7F7F7F},   {24, 255, 0xFEFEFE},
        {32, 64, 0x3F3F3F},  {32, 255, 0xFEFEFE},
    };
    for (const auto& c : cases) {
        auto picture = kit::MakeSurface(4, 4, c.bpp);
        kit::PutAll(*picture, c.bpp == 16 ? 0xFFFF : 0xFFFFFF);
        kit::PutPlaneAll(*picture, c.alpha);
        auto target = kit::MakeSurface(4, 4, c.bpp);
        if (c.bpp == 32) kit::PutAll(*target, 0xFF000000);  // the fourth byte is cleared
        CFlipSprite flip;
        flip.Init(picture.get(), 0, 0, 0, 0, 4, 4, 0);
        flip.DrawInto(target.get(), 0, 0, 4, 4, 0);
        EXPECT_EQ(kit::Get(*target, 2, 1), c.expected) << c.bpp << " " << int(c.alpha);
    }
}

TEST(FlipSprite, NarrowsAsItTurnsTowardsEdgeOn) {
    // A card drawn at eight angles side by side, saved to look at.
    auto picture = kit::MakeSurface(60, 90, 24);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 60; ++x)
            kit::Put(*picture, x, y, (x < 4 || y < 4 || x >= 56 || y >= 86) ? 0xFFFFFF : 0x200000 + x * 4 + (y << 8));
    auto target = kit::MakeSurface(640, 140, 24);
    kit::PutAll(*target, 0x404040);
    CFlipSprite flip;
    flip.Init(picture.get(), 0, 0, 0, 0, 640, 140, 0);
    int lastWidth = 60;
    for (int i = 0; i < 8; ++i) {
        flip.Init(picture.get(), 10 + 78 * i, 25, 78 * i, 0, 78 * i + 78, 140, 0);
        flip.DrawInto(target.get(), 0, 0, 640, 140, 64 * i);
        RECT b;
        flip.GetBoundsRect(b);
        EXPECT_LE(b.right - b.left, lastWidth) << i;
        lastWidth = b.right - b.left;
    }
    EXPECT_LT(lastWidth, 20);  // at 448
    pictures::SaveBmp(*target, pictures::GetPictureDir() + "/flip_angles.bmp");
}
