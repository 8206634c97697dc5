// Clipping, locking and the choice of loop, common to the six blits.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/blt_copy.h"
#include "graphics/blt_smooth_stretch.h"
#include "graphics/blt_stretch.h"
#include "surface_kit.h"

namespace {

using kit::Rect;

// A surface whose memory rows are top-down.
class CTopDownSurface : public CDIBSurface {
public:
    void MapRectToRows(RECT&) override {}
};

// A valid surface that cannot give its pixels.
class CNoPixelSurface : public CDIBSurface {
public:
    BYTE* GetPixels() override { return nullptr; }
};

// A surface that reports a depth no loop handles.
class CDepth8Surface : public CDIBSurface {
public:
    int GetBpp() override { return 8; }
};

DWORD SourceValue(int x, int y) { return 0x100 + static_cast<DWORD>(x) + 16 * static_cast<DWORD>(y); }

// An 8 x 8 32-bit source whose every pixel names its position.
std::unique_ptr<CDIBSurface> NumberedSource(std::unique_ptr<CDIBSurface> s = kit::MakeSurface(8, 8, 32)) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) kit::Put(*s, x, y, SourceValue(x, y));
    return s;
}

struct CClipCase {
    const char* name;
    RECT dst, src, clip;
    RECT drawn;        // destination pixels that change (empty: none)
    int srcX, srcY;    // the source pixel that lands on drawn's top-left corner
};

const CClipCase kClipCases[] = {
    {"destination outside the clip", {0, 0, 4, 4}, {0, 0, 4, 4}, {4, 4, 8, 8}, {}, 0, 0},
    {"half left of the clip moves the source right", {0, 0, 4, 4}, {0, 0, 4, 4}, {2, 0, 8, 8}, {2, 0, 4, 4}, 2, 0},
    {"source from x = -5 draws column 0 at the unchanged left edge", {0, 1, 8, 3}, {-5, 0, 3, 2}, {0, 0, 8, 8},
     {0, 1, 3, 3}, 0, 0},
    {"a negative clip draws nothing", {0, 0, 4, 4}, {0, 0, 4, 4}, {-4, -4, -1, -1}, {}, 0, 0},
    {"a destination left of 0 inside a partly negative clip draws nothing", {-2, 0, 4, 4}, {0, 0, 6, 4},
     {-4, 0, 8, 8}, {}, 0, 0},
    {"a destination above 0 inside a partly negative clip draws nothing", {0, -2, 4, 4}, {0, 0, 4, 6},
     {0, -4, 8, 8}, {}, 0, 0},
    {"a partly negative clip cuts a destination further left to its own negative edge", {-6, 0, 4, 4},
     {0, 0, 10, 4}, {-3, 0, 8, 8}, {}, 0, 0},
    {"the same destination inside a clip from 0 draws its visible part", {-2, 0, 4, 4}, {0, 0, 6, 4},
     {0, 0, 8, 8}, {0, 0, 4, 4}, 2, 0},
    {"a clip larger than the destination stops at its edge", {5, 5, 13, 13}, {0, 0, 8, 8}, {-99, -99, 99, 99},
     {5, 5, 8, 8}, 0, 0},
    {"a source cut at its right and bottom draws its own size", {0, 0, 6, 6}, {4, 4, 10, 10}, {0, 0, 8, 8},
     {0, 0, 4, 4}, 4, 4},
    {"extreme coordinates clip without overflow", {INT_MIN, 0, INT_MAX, 4}, {INT_MIN, 0, INT_MAX, 4}, {0, 0, 8, 8},
     {0, 0, 8, 4}, 0, 0},
    {"a destination beyond INT_MAX draws nothing", {INT_MAX - 4, 0, INT_MAX, 4}, {0, 0, 4, 4}, {0, 0, INT_MAX, 8},
     {}, 0, 0},
};

class BltClip : public testing::TestWithParam<CClipCase> {};

TEST_P(BltClip, DrawsOnlyTheClippedPart) {
    const CClipCase& c = GetParam();
    auto src = NumberedSource();
    auto dst = kit::MakeSurface(8, 8, 32);
    CBltCopy::Blt(dst.get(), src.get(), c.dst, c.src, c.clip, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
            DWORD want = inside ? SourceValue(c.srcX + x - c.drawn.left, c.srcY + y - c.drawn.top) : 0;
            EXPECT_EQ(kit::Get(*dst, x, y), want) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(src->GetLockCount(), 0);
    EXPECT_EQ(dst->GetLockCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BltClip, testing::ValuesIn(kClipCases), [](const auto& info) {
    return "case" + std::to_string(info.index);
});

TEST(BltDispatch, ShortFormsAtNegativePositionsAreClippedNotRejected) {
    auto src = NumberedSource();
    auto dst = kit::MakeSurface(8, 8, 32);
    dst->Blt(src.get(), -6, -7);
    EXPECT_EQ(kit::Get(*dst, 0, 0), SourceValue(6, 7));
    EXPECT_EQ(kit::Get(*dst, 1, 0), SourceValue(7, 7));
    EXPECT_EQ(kit::Get(*dst, 2, 0), 0u);
    EXPECT_EQ(kit::Get(*dst, 0, 1), 0u);
}

TEST(BltDispatch, KeepsThePictureUprightBetweenRowOrders) {
    auto bottomUp = NumberedSource();
    auto topDown = std::make_unique<CTopDownSurface>();
    ASSERT_TRUE(topDown->Create(nullptr, 8, 8, false, true, 32));
    // Unscaled, with a source cut at the bottom: drawn from the destination's top.
    CBltCopy::Blt(topDown.get(), bottomUp.get(), Rect(0, 0, 8, 8), Rect(0, 5, 8, 13), Rect(0, 0, 8, 8), 0);
    EXPECT_EQ(kit::Get(*topDown, 3, 0), SourceValue(3, 5));
    EXPECT_EQ(kit::Get(*topDown, 3, 2), SourceValue(3, 7));
    EXPECT_EQ(kit::Get(*topDown, 3, 3), 0u);
    // Scaled back the other way.
    auto back = kit::MakeSurface(4, 4, 32);
    CBltStretch::Blt(back.get(), topDown.get(), Rect(0, 0, 4, 2), Rect(0, 0, 8, 3), Rect(0, 0, 4, 4), 0);
    EXPECT_EQ(kit::Get(*back, 0, 0), SourceValue(0, 5));
    EXPECT_EQ(kit::Get(*back, 0, 1), SourceValue(0, 7));
}

// Between two bottom-up surfaces the stretch still samples in picture order
// (destination row j takes source row trunc(j * ry) from the top), not in
// memory order, where the picture's bottom row would be sampled first.
TEST(BltDispatch, StretchBetweenBottomUpSurfacesSamplesInPictureOrder) {
    auto src = kit::MakeSurface(1, 2, 32), dst = kit::MakeSurface(1, 4, 32);
    ASSERT_NE(kit::MemoryRow(*src, 0), 0);  // both bottom-up
    ASSERT_NE(kit::MemoryRow(*dst, 0), 0);
    kit::Put(*src, 0, 0, 0xA);
    kit::Put(*src, 0, 1, 0xB);
    CBltStretch::Blt(dst.get(), src.get(), Rect(0, 0, 1, 4), Rect(0, 0, 1, 2), Rect(0, 0, 1, 4), 0);
    // ry = 1/3: rows 0, 0, 0, 1 from the top (memory order would give A, B, B, B).
    EXPECT_EQ(kit::Get(*dst, 0, 0), 0xAu);
    EXPECT_EQ(kit::Get(*dst, 0, 1), 0xAu);
    EXPECT_EQ(kit::Get(*dst, 0, 2), 0xAu);
    EXPECT_EQ(kit::Get(*dst, 0, 3), 0xBu);
}

TEST(BltDispatch, StretchClippingMovesTheSourceOneToOne) {
    auto src = NumberedSource();
    auto dst = kit::MakeSurface(8, 8, 32);
    // 4 columns onto 8, the left 2 destination columns clipped away: 2..3 onto 2..7.
    CBltStretch::Blt(dst.get(), src.get(), Rect(0, 0, 8, 1), Rect(0, 0, 4, 1), Rect(2, 0, 8, 8), 0);
    std::vector<int> offsets = CBltStretch::SampleOffsets(2, 6);
    EXPECT_EQ(kit::Get(*dst, 1, 0), 0u);
    for (int x = 2; x < 8; ++x) EXPECT_EQ(kit::Get(*dst, x, 0), SourceValue(2 + offsets[x - 2], 0)) << x;
}

// Every operation, for the calls below.
using BltFn = void (*)(CSurfaceBase*, CSurfaceBase*, RECT, RECT, RECT, int);
const BltFn kAllBlts[] = {CBltCopy::Blt,         CBltAlpha::Blt,         CBltStretch::Blt,
                          CBltStretchAlpha::Blt, CBltSmoothStretch::Blt, CBltSmoothStretchAlpha::Blt};

TEST(BltDispatch, RejectedCallsDrawNothingAndLeaveLocksBalanced) {
    CBlendTables::BuildAll();
    auto dst = kit::MakeSurface(8, 8, 32);
    auto src = NumberedSource();
    auto src24 = kit::MakeSurface(8, 8, 24);
    auto released = kit::MakeSurface(8, 8, 32);
    released->Release();
    auto noPixels = std::make_unique<CNoPixelSurface>();
    ASSERT_TRUE(noPixels->Create(nullptr, 8, 8, false, true, 32));
    auto depth8 = std::make_unique<CDepth8Surface>();
    ASSERT_TRUE(depth8->Create(nullptr, 8, 8, false, true, 32));
    depth8->GetAlphaPlane();
    ASSERT_EQ(depth8->GetKind(), 3);

    const RECT all = Rect(0, 0, 8, 8), scaled = Rect(0, 0, 4, 4);
    for (BltFn blt : kAllBlts) {
        for (const RECT& s : {all, scaled}) {
            blt(dst.get(), nullptr, all, s, all, 255);
            blt(nullptr, src.get(), all, s, all, 255);
            blt(dst.get(), released.get(), all, s, all, 255);
            blt(dst.get(), src24.get(), all, s, all, 255);       // depths differ
            blt(dst.get(), noPixels.get(), all, s, all, 255);    // no pixels to read
            blt(noPixels.get(), src.get(), all, s, all, 255);    // none to write
            blt(dst.get(), depth8.get(), all, s, all, 255);      // no loop for depth 8
            blt(dst.get(), src.get(), all, s, Rect(8, 0, 16, 8), 255);  // clipped away
        }
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(kit::Get(*dst, x, y), 0u);
    for (CDIBSurface* s : {dst.get(), src.get(), src24.get(), static_cast<CDIBSurface*>(noPixels.get()),
                           static_cast<CDIBSurface*>(depth8.get())})
        EXPECT_EQ(s->GetLockCount(), 0);
}

TEST(BltDispatch, FifteenAndSixteenBitsCountAsOneSize) {
    auto src = kit::MakeSurface(2, 1, 15);
    auto dst = kit::MakeSurface(2, 1, 16);
    kit::PutAll(*src, 0x7FFF);
    CBltCopy::Blt(dst.get(), src.get(), Rect(0, 0, 2, 1), Rect(0, 0, 2, 1), Rect(0, 0, 2, 1), 0);
    EXPECT_EQ(kit::Get(*dst, 1, 0), 0x7FFFu);
}

// ---- The three-image entry ----

class Blend3 : public testing::Test {
protected:
    void SetUp() override { CBlendTables::BuildAll(); }
};

TEST_F(Blend3, CrossFadeKeepsEqualPixelsExactAtEveryLevel) {
    for (int bpp : {15, 16, 24, 32}) {
        kit::CPinnedCpu pin(true, true);
        auto a = kit::MakeSurface(2, 1, bpp), b = kit::MakeSurface(2, 1, bpp), d = kit::MakeSurface(2, 1, bpp);
        DWORD same = bpp == 15 ? 0x5555 : bpp == 16 ? 0x1234 : 0x00123456;
        kit::PutAll(*a, same);
        kit::PutAll(*b, same);
        for (int level : {0, 1, 77, 128, 254, 255, 256}) {
            CBltAlpha::Blend3(d.get(), a.get(), b.get(), Rect(0, 0, 2, 1), Rect(0, 0, 2, 1), Rect(0, 0, 2, 1),
                              Rect(0, 0, 2, 1), level);
            EXPECT_EQ(kit::Get(*d, 1, 0), same) << bpp << " bits, level " << level;
        }
    }
}

struct CFadeCase {
    int bpp;
    bool mmx;
    int level;
    DWORD first, second, expect;
};

TEST_F(Blend3, CrossFadeRunsFromTheFirstSourceToTheSecond) {
    const CFadeCase cases[] = {
        {16, true, 0, 0x0000, 0xFFFF, 0x0000},       {16, true, 255, 0x0000, 0xFFFF, 0xFFFF},
        {16, true, 128, 0x0000, 0xFFFF, 0x8410},     {15, true, -9, 0x7FFF, 0x0000, 0x7FFF},
        {24, true, 128, 0xFFFFFF, 0, 0x7F7F7F},      {24, false, 128, 0xFFFFFF, 0, 0x808080},
        {32, true, 300, 0, 0xFFFFFFFF, 0xFEFEFEFE},  {32, false, 128, 0x11000000, 0x00FFFFFF, 0x00808080},
    };
    for (const CFadeCase& c : cases) {
        kit::CPinnedCpu pin(c.mmx, c.mmx);
        auto a = kit::MakeSurface(1, 1, c.bpp), b = kit::MakeSurface(1, 1, c.bpp), d = kit::MakeSurface(1, 1, c.bpp);
        kit::PutAll(*a, c.first);
        kit::PutAll(*b, c.second);
        const RECT r = Rect(0, 0, 1, 1);
        CBltAlpha::Blend3(d.get(), a.get(), b.get(), r, r, r, r, c.level);
        EXPECT_EQ(kit::Get(*d, 0, 0), c.expect) << c.bpp << " bits, MMX " << c.mmx << ", level " << c.level;
    }
}

TEST_F(Blend3, DrawsOnlyOpaqueFirstSourcesAndOnlyThroughTheAlphaBlit) {
    auto a = kit::MakeSurface(2, 2, 32), b = kit::MakeSurface(2, 2, 32), d = kit::MakeSurface(2, 2, 32);
    kit::PutAll(*b, 0xFFFFFF);
    const RECT r = Rect(0, 0, 2, 2);
    CBltCopy::Blend3(d.get(), a.get(), b.get(), r, r, r, r, 255);
    CBltStretch::Blend3(d.get(), a.get(), b.get(), r, r, r, r, 255);
    CBltSmoothStretchAlpha::Blend3(d.get(), a.get(), b.get(), r, r, r, r, 255);
    a->SetColorKey(0x123456);
    CBltAlpha::Blend3(d.get(), a.get(), b.get(), r, r, r, r, 255);
    EXPECT_EQ(kit::Get(*d, 1, 1), 0u);
    EXPECT_EQ(a->GetLockCount() + b->GetLockCount() + d->GetLockCount(), 0);
}

TEST_F(Blend3, LoopsOverTheSmallestRectangleAndKeepsTheSourcesAligned) {
    kit::CPinnedCpu pin(true, true);
    auto a = NumberedSource(), b = NumberedSource();
    auto small = kit::MakeSurface(3, 3, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) kit::Put(*small, x, y, SourceValue(x, y));
    auto d = kit::MakeSurface(8, 8, 32);
    // Level 0 shows the first source: the second only limits the size.
    CBltAlpha::Blend3(d.get(), a.get(), small.get(), Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Rect(0, 0, 8, 8),
                      Rect(0, 0, 8, 8), 0);
    EXPECT_EQ(kit::Get(*d, 2, 2), SourceValue(2, 2));
    EXPECT_EQ(kit::Get(*d, 3, 2), 0u);
    EXPECT_EQ(kit::Get(*d, 2, 3), 0u);
    // A second source starting at x = -2 moves the first one with it.
    auto e = kit::MakeSurface(8, 8, 32);
    CBltAlpha::Blend3(e.get(), a.get(), b.get(), Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), Rect(-2, 0, 2, 1),
                      Rect(0, 0, 8, 8), 0);
    EXPECT_EQ(kit::Get(*e, 0, 0), SourceValue(2, 0));
    EXPECT_EQ(kit::Get(*e, 1, 0), SourceValue(3, 0));
    EXPECT_EQ(kit::Get(*e, 2, 0), 0u);
}

// A first source starting left of 0 moves the second source with it, so that
// the two pictures stay aligned pixel for pixel (cutting only the first one
// would blend column 0 of the first with column 0 of the second).
TEST_F(Blend3, AFirstSourceLeftOfZeroMovesTheSecondWithIt) {
    kit::CPinnedCpu pin(true, true);
    auto a = kit::MakeSurface(8, 1, 16), b = kit::MakeSurface(8, 1, 16);
    for (int x = 0; x < 8; ++x) {
        kit::Put(*a, x, 0, 0x100 + static_cast<DWORD>(x));
        kit::Put(*b, x, 0, 0x200 + static_cast<DWORD>(x));
    }
    // At 16 bits level 0 gives the first source exactly and 255 the second.
    for (int level : {0, 255}) {
        auto d = kit::MakeSurface(8, 1, 16);
        CBltAlpha::Blend3(d.get(), a.get(), b.get(), Rect(0, 0, 4, 1), Rect(-2, 0, 2, 1), Rect(0, 0, 4, 1),
                          Rect(0, 0, 8, 1), level);
        // First column -2 pairs with second column 0, so first column 0 (the
        // first drawn) pairs with second column 2.
        const DWORD from = level == 0 ? 0x100 : 0x202;
        EXPECT_EQ(kit::Get(*d, 0, 0), from) << level;
        EXPECT_EQ(kit::Get(*d, 1, 0), from + 1) << level;
        EXPECT_EQ(kit::Get(*d, 2, 0), 0u) << level;  // the destination keeps its corner and loses the cut width
    }
}

}  // namespace
