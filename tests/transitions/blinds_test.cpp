#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/transitions/effect_kit.h"

using effects::CTrio;

namespace {

constexpr int kRowBlinds = 13;
constexpr int kColumnBlinds = 14;
constexpr int kWipeUp = 15;
constexpr int kWipeLeft = 16;
constexpr int kWipeDown = 17;
constexpr int kBlinds[] = {kRowBlinds, kColumnBlinds, kWipeUp, kWipeLeft, kWipeDown};

// Which rows of a 1-pixel-wide column of h rows (top-down) show the new picture
// after a frame of a row effect drawn over rows top .. h - 1.
std::vector<bool> NewRows(int effect, int progress, int h, int top = 0) {
    CTrio s(1, h, 16);
    s.Run(effect, progress, RECT{0, top, 1, h});
    std::vector<bool> rows;
    for (int y = 0; y < h; ++y) rows.push_back(s.IsNew(0, y));
    return rows;
}

}  // namespace

TEST(Blinds, TheEndsShowOnePicture) {
    for (int effect : kBlinds)
        for (int bpp : effects::kDepths) {
            // Sizes that are not multiples of 8 or 32.
            CTrio s(45, 53, bpp);
            for (int p : {0, -3}) {
                s.Run(effect, p);
                EXPECT_TRUE(s.AllOld()) << effect << " " << bpp;
            }
            for (int p : {256, 5000}) {
                s.Run(effect, p);
                EXPECT_TRUE(s.AllNew()) << effect << " " << bpp;
            }
        }
}

TEST(Blinds, LineKOfEveryBandTurnsNewAt249Minus8K) {
    for (int k : {0, 1, 15, 31}) {
        const auto before = NewRows(kRowBlinds, 248 - 8 * k, 96);
        const auto at = NewRows(kRowBlinds, 249 - 8 * k, 96);
        for (int band : {0, 32, 64}) {
            EXPECT_FALSE(before[band + k]) << k;
            EXPECT_TRUE(at[band + k]) << k;
            if (k > 0) {
                EXPECT_FALSE(at[band + k - 1]) << k;
            }
        }
    }
    // At 255 every row is new; at 248 only the first row of each band is old.
    const auto at248 = NewRows(kRowBlinds, 248, 96);
    for (int r = 0; r < 96; ++r) EXPECT_EQ(at248[r], (r & 31) != 0) << r;
    for (bool isNew : NewRows(kRowBlinds, 255, 96)) EXPECT_TRUE(isNew);
}

TEST(Blinds, ColumnsAreCountedFromTheAreasLeftEdge) {
    // The area starts at column 5: its column 5 is band column 0.
    CTrio s(80, 2, 32);
    s.Run(kColumnBlinds, 248, RECT{5, 0, 80, 2});
    for (int x = 5; x < 80; ++x) EXPECT_EQ(s.IsNew(x, 1), ((x - 5) & 31) != 0) << x;
    // The banded wipe from the right too. 75 columns at p = 30: threshold
    // ((75 >> 3) + 32) * 226 >> 8 = 36, reached only by the keys of the first
    // band's last columns (61 to 63 of the area: 29 + 7 and on).
    CTrio w(80, 1, 16);
    w.Run(kWipeLeft, 30, RECT{5, 0, 80, 1});
    EXPECT_EQ(w.RowPattern(0), std::string(5, '?') + std::string(61, 'O') + std::string(3, 'N') + std::string(11, 'O'));
}

TEST(Blinds, BandedWipeFromTheTopHalfway) {
    // Threshold (128 * 92) >> 8 = 46: rows 0-95 new, then the leading rows of
    // each band, 244 in all; nothing from row 384 on.
    const auto rows = NewRows(kWipeDown, 128, 480);
    const int leading[] = {31, 27, 24, 20, 16, 13, 9, 6, 2};
    int total = 0;
    for (int r = 0; r < 480; ++r) total += rows[r];
    EXPECT_EQ(total, 244);
    for (int r = 0; r < 96; ++r) EXPECT_TRUE(rows[r]) << r;
    for (int b = 0; b < 9; ++b)
        for (int i = 0; i < 32; ++i) EXPECT_EQ(rows[96 + 32 * b + i], i < leading[b]) << 96 + 32 * b + i;
    for (int r = 384; r < 480; ++r) EXPECT_FALSE(rows[r]) << r;
}

TEST(Blinds, BandedWipeFromTheBottomMirrorsItsThreshold) {
    // Threshold ((480 >> 3) + 32) * 128 >> 8 = 46: a row is new when its key is 46 or more.
    const auto rows = NewRows(kWipeUp, 128, 480);
    for (int r = 0; r < 480; ++r) EXPECT_EQ(rows[r], (r & 31) + (r >> 3) >= 46) << r;
    EXPECT_FALSE(rows[0]);
    EXPECT_TRUE(rows[479]);
}

// The threshold comes from the area's own height while the rows keep their
// absolute keys. For rows 400..479 (height 80) it ends at (80 >> 3) + 32 = 42,
// below the keys of all these rows (52 to 90): the wipe from the bottom shows
// them new already at progress 0, the wipe from the top keeps them old at 256.
// For rows 40..79 (height 40, end 37) only rows 62 and 63 (keys 37 and 38) stay
// behind. The area may be the destination or the clip's cut of it.
TEST(Blinds, AnAreaBelowRowZeroTakesItsThresholdFromItsOwnHeight) {
    auto key = [](int r) { return (r & 31) + (r >> 3); };
    auto column = [](int effect, int progress, int top, int bottom, bool byClip) {
        CTrio s(1, 480, 16);
        if (byClip)
            s.Run(effect, progress, RECT{0, 0, 1, 480}, RECT{0, top, 1, bottom});
        else
            s.Run(effect, progress, RECT{0, top, 1, bottom});
        std::vector<bool> rows;
        for (int y = 0; y < 480; ++y) rows.push_back(s.IsNew(0, y));
        return rows;
    };
    struct Area {
        int top, bottom, end;
    };
    for (bool byClip : {false, true})
        for (const Area a : {Area{400, 480, 42}, Area{40, 80, 37}}) {
            const auto upStart = column(kWipeUp, 0, a.top, a.bottom, byClip);
            const auto downEnd = column(kWipeDown, 256, a.top, a.bottom, byClip);
            const auto downHalf = column(kWipeDown, 128, a.top, a.bottom, byClip);
            for (int r = a.top; r < a.bottom; ++r) {
                EXPECT_EQ(upStart[r], key(r) >= a.end) << r;
                EXPECT_EQ(downEnd[r], key(r) < a.end) << r;
                EXPECT_EQ(downHalf[r], key(r) < (128 * a.end >> 8)) << r;
            }
        }
    const auto end = column(kWipeDown, 256, 40, 80, false);
    for (int r = 40; r < 80; ++r) EXPECT_EQ(end[r], r != 62 && r != 63) << r;
    const auto all = column(kWipeUp, 0, 400, 480, false);
    for (int r = 400; r < 480; ++r) EXPECT_TRUE(all[r]) << r;
}

TEST(Blinds, RowsAreCountedInMemoryOrder) {
    // Bottom-up: memory row 0 (row 31's place in its band) is the picture's last row.
    CTrio s(3, 40, 24, true);
    s.Run(kRowBlinds, 8);  // (256 - 8) >> 3 = 31: band row 31 only
    for (int y = 0; y < 40; ++y) EXPECT_EQ(s.IsNew(1, y), y == 39 - 31) << y;
}

TEST(Blinds, EveryDepthShowsTheSameFrame) {
    for (int effect : kBlinds)
        for (int p : {0, 9, 100, 128, 201, 256}) {
            const auto tags = effects::TagsAt(effect, 16, p);
            for (int bpp : {15, 24, 32}) EXPECT_EQ(effects::TagsAt(effect, bpp, p), tags) << effect << " " << bpp;
        }
}

TEST(Blinds, DrawOnlyInsideTheirArea) {
    for (int effect : kBlinds) effects::ExpectDrawsOnlyInside(effect);
}

TEST(Blinds, SaveMidFrames) {
    effects::SaveFrame(kRowBlinds, 100, "effect13_row_blinds_p100");
    effects::SaveFrame(kColumnBlinds, 100, "effect14_column_blinds_p100", 16);
    effects::SaveFrame(kWipeUp, 128, "effect15_band_wipe_up_p128");
    effects::SaveFrame(kWipeLeft, 128, "effect16_band_wipe_left_p128", 24);
    effects::SaveFrame(kWipeDown, 128, "effect17_band_wipe_down_p128");
}
