// Sampling of the point-sampled and bilinear stretch blits.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/blt_smooth_stretch.h"
#include "graphics/blt_stretch.h"
#include "surface_kit.h"

namespace {

using kit::Rect;

// Packs blue into the low byte, green into the next and red into bits 16 to 23. For example,
// Bgr(10, 20, 30) is 0x1E140A.
DWORD Bgr(int b, int g, int r) { return static_cast<DWORD>(b | (g << 8) | (r << 16)); }

// The recorded ratios match (source - 1) / (destination - 1) in float. For 2 onto 4 the ratio is
// 1/3, and trunc(j / 3) for j = 0 to 3 gives 0, 0, 0, 1.
TEST(Stretch, SamplesTheTruncatedFloatStep) {
    EXPECT_EQ(CBltStretch::SampleOffsets(2, 4), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(CBltStretch::Ratio(640, 320), 2.0031347274780273f);
    // 319 times the float ratio lands just below 639, so truncation gives 638. The last
    // destination pixel stops one column short of the source's last column.
    EXPECT_EQ(CBltStretch::SampleOffsets(640, 320).back(), 638);
    // In the other direction, 639 times about 0.4992 reaches 319, the source's last column.
    EXPECT_EQ(CBltStretch::SampleOffsets(320, 640).back(), 319);
    // A destination one pixel wide has ratio 0 and samples the first column.
    EXPECT_EQ(CBltStretch::Ratio(7, 1), 0.0f);
    // The destination has a width of 1, so the denominator is 0. The ratio is 0 rather than a
    // division by zero, and only offset 0 is produced.
    EXPECT_EQ(CBltStretch::SampleOffsets(7, 1), (std::vector<int>{0}));
}

TEST(Stretch, ScalesTheSourceRectangleOntoTheDestination) {
    auto src = kit::MakeSurface(8, 2, 32);
    // Only row 1 is numbered and row 0 stays 0, so any read of the wrong row shows up as 0.
    for (int x = 0; x < 8; ++x) kit::Put(*src, x, 1, 0x100 + x);
    auto dst = kit::MakeSurface(8, 2, 32);
    // Columns 3..4 of row 1 onto four pixels: 3, 3, 3, 4.
    CBltStretch::Blt(dst.get(), src.get(), Rect(1, 0, 5, 1), Rect(3, 1, 5, 2), Rect(0, 0, 8, 2), 0);
    // Destination columns 1 to 4 take offsets 0, 0, 0, 1 from source column 3, as in the previous
    // test. Columns 0 and 5 lie outside the destination rectangle and stay 0.
    const DWORD want[] = {0, 0x103, 0x103, 0x103, 0x104, 0};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(kit::Get(*dst, x, 0), want[x]) << x;
    // One pixel wide: only the source's left column.
    CBltStretch::Blt(dst.get(), src.get(), Rect(0, 1, 1, 2), Rect(5, 1, 8, 2), Rect(0, 0, 8, 2), 0);
    // With ratio 0, the three source columns 5 to 7 collapse to column 5, which holds 0x105.
    EXPECT_EQ(kit::Get(*dst, 0, 1), 0x105u);
}

class SmoothStretch : public testing::Test {
protected:
    // The smooth blits read the blend tables, so they are rebuilt before each test.
    void SetUp() override { CBlendTables::BuildAll(); }

    // A 2 x 2 source: (B, G, R) per pixel.
    std::unique_ptr<CDIBSurface> TwoByTwo(int bpp) {
        auto s = kit::MakeSurface(2, 2, bpp);
        // The bottom row holds the channel extremes 0 and 255, so a carry or overflow in the
        // filter would show up in the middle pixel.
        kit::Put(*s, 0, 0, Bgr(10, 20, 30));
        kit::Put(*s, 1, 0, Bgr(21, 40, 60));
        kit::Put(*s, 0, 1, Bgr(30, 0, 255));
        kit::Put(*s, 1, 1, Bgr(0, 255, 1));
        return s;
    }
};

TEST_F(SmoothStretch, TwoByTwoToThreeByThreeFiltersTheMiddleAndRepeatsTheEdges) {
    for (int bpp : {24, 32}) {
        for (bool sse : {false, true}) {
            // MMX stays on while SSE is switched, so both filter loops must give the same bytes.
            kit::CPinnedCpu pin(true, sse);
            for (int pass = 0; pass < 2; ++pass) {
                auto src = TwoByTwo(bpp);
                auto dst = kit::MakeSurface(3, 3, bpp);
                // Two columns onto three give positions 0, 0.5 and 1. For (1, 1) the top row at x
                // = 0.5 is (15.5, 30, 45) and the bottom row is (15, 127.5, 128). Halfway between
                // them gives (15.25, 78.75, 86.5), which truncates to (15, 78, 86).
                const RECT d = Rect(0, 0, 3, 3), s = Rect(0, 0, 2, 2);
                // Pass 1 runs the alpha variant at opacity 255 on a plain source and must match
                // the unblended filter.
                if (pass == 0)
                    CBltSmoothStretch::Blt(dst.get(), src.get(), d, s, d, 0);
                else
                    CBltSmoothStretchAlpha::Blt(dst.get(), src.get(), d, s, d, 255);
                // trunc(top + (bottom - top) / 2) per channel, tops and bottoms at x = 0.5.
                EXPECT_EQ(kit::Get(*dst, 1, 1) & 0xFFFFFF, Bgr(15, 78, 86));
                EXPECT_EQ(kit::Get(*dst, 0, 0) & 0xFFFFFF, Bgr(10, 20, 30));
                // (1, 0) lies at x = 0.5 on row 0: (10 + 21) / 2 = 15.5 truncates to 15, then
                // green 30 and red 45.
                EXPECT_EQ(kit::Get(*dst, 1, 0) & 0xFFFFFF, Bgr(15, 30, 45));
                // The right column and the bottom row repeat source pixels unfiltered.
                EXPECT_EQ(kit::Get(*dst, 2, 0) & 0xFFFFFF, Bgr(21, 40, 60));
                // (2, 1) lies at y = 0.5 yet gives the top-right pixel unchanged, not a mix with
                // (0, 255, 1) below it.
                EXPECT_EQ(kit::Get(*dst, 2, 1) & 0xFFFFFF, Bgr(21, 40, 60));
                EXPECT_EQ(kit::Get(*dst, 2, 2) & 0xFFFFFF, Bgr(0, 255, 1));
                // (1, 2) lies at x = 0.5 on the bottom row yet gives the bottom-left pixel
                // unmixed.
                EXPECT_EQ(kit::Get(*dst, 1, 2) & 0xFFFFFF, Bgr(30, 0, 255));
            }
        }
    }
}

TEST_F(SmoothStretch, FiltersSixteenBitChannelsSeparately) {
    auto src = kit::MakeSurface(2, 2, 16);
    // The four corners use 5-6-5 fields: red in bits 11 to 15, green in bits 5 to 10, blue in bits
    // 0 to 4. Each channel is averaged separately.
    kit::Put(*src, 0, 0, (31 << 11) | (0 << 5) | 0);
    kit::Put(*src, 1, 0, (0 << 11) | (63 << 5) | 0);
    kit::Put(*src, 0, 1, (0 << 11) | (0 << 5) | 31);
    kit::Put(*src, 1, 1, (31 << 11) | (63 << 5) | 31);
    auto dst = kit::MakeSurface(3, 3, 16);
    CBltSmoothStretch::Blt(dst.get(), src.get(), Rect(0, 0, 3, 3), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3), 0);
    // Red: top 15.5, bottom 15.5 -> 15; green: top 31.5, bottom 31.5 -> 31; blue: 0 and 31 -> 15.5 -> 15.
    EXPECT_EQ(kit::Get(*dst, 1, 1), static_cast<DWORD>((15 << 11) | (31 << 5) | 15));
}

TEST_F(SmoothStretch, AnEvenColumnStaysExact) {
    auto src = kit::MakeSurface(1, 3, 32);
    // Every sample mixes equal values, so any rounding or lost bits in the weights would show up
    // as a changed pixel somewhere among the 55.
    kit::PutAll(*src, Bgr(7, 99, 201));
    auto dst = kit::MakeSurface(5, 11, 32);
    CBltSmoothStretch::Blt(dst.get(), src.get(), Rect(0, 0, 5, 11), Rect(0, 0, 1, 3), Rect(0, 0, 5, 11), 0);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(kit::Get(*dst, x, y), Bgr(7, 99, 201)) << x << "," << y;
}

TEST_F(SmoothStretch, KeyPixelsCutBackEveryPositionThatReadsThem) {
    auto src = kit::MakeSurface(4, 4, 16);
    kit::PutAll(*src, 0x1234);
    // The key is stored in its 5-6-5 form so that this 16-bit source pixel equals the key.
    kit::Put(*src, 1, 1, ColorTo565(kDefaultColorKey));
    src->SetColorKey(kDefaultColorKey);
    auto dst = kit::MakeSurface(7, 7, 16);
    // The destination is filled with 0xFFFF so that skipped positions stay visible.
    kit::PutAll(*dst, 0xFFFF);
    // Positions 0 to 3 fall at 0, 0.5, 1 and 1.5, and each reads source column 1 or row 1, where
    // the key sits. Position 4 falls at 2 and reads columns 2 and 3.
    CBltSmoothStretch::Blt(dst.get(), src.get(), Rect(0, 0, 7, 7), Rect(0, 0, 4, 4), Rect(0, 0, 7, 7), 0);
    // Step 0.5: destination columns and rows 0..3 read source columns and rows 0..2.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(kit::Get(*dst, x, y), x < 4 && y < 4 ? 0xFFFFu : 0x1234u) << x << "," << y;
}

TEST_F(SmoothStretch, OnePixelDestinationsStayInsideTheSource) {
    auto src = kit::MakeSurface(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) kit::Put(*src, x, y, Bgr(x, y, 9));
    auto dst = kit::MakeSurface(2, 2, 24);
    CBltSmoothStretch::Blt(dst.get(), src.get(), Rect(0, 0, 1, 1), Rect(2, 1, 4, 4), Rect(0, 0, 2, 2), 0);
    // A source of 2 by 3 onto one pixel samples only its top-left corner, (2, 1).
    EXPECT_EQ(kit::Get(*dst, 0, 0), Bgr(2, 1, 9));
    // A single source column: every position is the right edge.
    CBltSmoothStretchAlpha::Blt(dst.get(), src.get(), Rect(0, 0, 2, 2), Rect(3, 0, 4, 1), Rect(0, 0, 2, 2), 255);
    EXPECT_EQ(kit::Get(*dst, 1, 1), Bgr(3, 0, 9));
}

}  // namespace
