/*
 * Tests effect 4 (streaks) and effect 6 (mosaic) through CTrio, which holds an old, a new and a
 * target picture whose pixels are tags naming a picture and a source position. Each test runs an
 * effect at a progress and reads back which source pixel landed where. Progress 0 shows the old
 * picture and 256 the new one; values outside that range must clamp without overflow. The streak
 * pattern depends on the headless clock's tick, so tests that compare its frames set the clock
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/headless/headless_backend.h"
#include "tests/transitions/effect_kit.h"

using effects::CTrio;
using effects::Tag;

namespace {

constexpr int kStreaks = 4;
constexpr int kMosaic = 6;

}  // namespace

TEST(Streaks, TheEndsShowOnePictureExactly) {
    for (int bpp : effects::kDepths) {
        struct Case {
            int progress;
            bool allNew;
        };
        // Progress at or below 0 must show only the old picture, and progress at or above 256 only
        // the new one. INT32_MAX and INT32_MIN check that scaling the progress does not overflow.
        for (auto [p, allNew] : {Case{0, false}, Case{-30, false}, Case{256, true}, Case{300, true},
                                 Case{INT32_MAX, true}, Case{INT32_MIN, false}}) {
            CTrio s(64, 48, bpp);
            s.Run(kStreaks, p);
            EXPECT_TRUE(allNew ? s.AllNew() : s.AllOld()) << bpp << " p=" << p;
        }
    }
}

TEST(Streaks, NearTheEndsEachPixelShowsItsRightNeighbour) {
    for (int bpp : effects::kDepths)
        for (auto [p, which] : {std::pair{1, 0}, std::pair{255, 1}}) {
            CTrio s(16, 3, bpp);
            s.Run(kStreaks, p);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 15; ++x) ASSERT_EQ(s.target.Get(x, y), Tag(which, x + 1, y, 16)) << bpp;
                EXPECT_EQ(s.target.Get(15, y), Tag(which, 15, y, 16));
            }
        }
}

TEST(Streaks, HalfwayTheNewPictureIsSmearedAlongItsRows) {
    // A fixed tick makes the streak pattern repeatable.
    GetHeadlessBackend()->SetClock(12345);
    CTrio s(400, 6, 16);
    s.Run(kStreaks, 128);
    int longest = 0;
    for (int y = 0; y < 6; ++y) {
        int run = 1;
        for (int x = 0; x < 400; ++x) {
            const DWORD v = s.target.Get(x, y);
            ASSERT_EQ(effects::TagPicture(v), 1);
            // The tag's low 12 bits carry the source index y*400+x (at most 2399), so subtracting
            // y*400 gives the source column.
            const int sx = static_cast<int>(v & 0xFFF) - y * 400;
            ASSERT_TRUE(sx >= 0 && sx < 400) << "from another row";
            // At progress 128 no pixel is taken from more than 127 columns away.
            EXPECT_LE(std::abs(sx - x), 127);
            // A run counts identical neighbouring tags, which is the length of a streak.
            run = x > 0 && v == s.target.Get(x - 1, y) ? run + 1 : 1;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, 40);  // streaks up to 254 pixels long
    EXPECT_LE(longest, 254);
}

TEST(Streaks, ThePatternFollowsTheTickCount) {
    auto frame = [](DWORD tick) {
        GetHeadlessBackend()->SetClock(tick);
        // This is the 16-bit frame at progress 100 for the current tick. The same tick must give
        // the same frame, and the next tick a different one.
        return effects::TagsAt(kStreaks, 16, 100);
    };
    EXPECT_EQ(frame(500), frame(500));
    EXPECT_NE(frame(500), frame(501));
}

TEST(Mosaic, BlocksGrowToSixtyFourAndShrinkBack) {
    struct Case {
        int progress;
        int which;
        int size;
    };
    // The sizes fit max(2, p/2) up to progress 128 and (256-p)/2 after it. For example, 20 gives
    // 10, 127 gives 63 and 200 gives 28. The picture switches from old to new at 128.
    const Case cases[] = {
        {0, 0, 2},    {-20, 0, 2},  {1, 0, 2},   {20, 0, 10},       {127, 0, 63},
        {128, 1, 64}, {200, 1, 28}, {256, 1, 2}, {INT32_MAX, 1, 2},
    };
    for (int bpp : effects::kDepths)
        for (const auto& c : cases) {
            CTrio s(70, 58, bpp);  // blocks cut at the right and bottom edges
            s.Run(kMosaic, c.progress);
            for (int y = 0; y < 58; ++y)
                for (int x = 0; x < 70; ++x)
                    ASSERT_EQ(s.target.Get(x, y), Tag(c.which, x / c.size * c.size, y / c.size * c.size, 70))
                        << bpp << " p=" << c.progress << " at " << x << "," << y;
        }
}

TEST(Mosaic, BlocksStartAtTheFirstMemoryRow) {
    // Bottom-up: memory row 0 is the bottom row, so the odd-height picture's
    // single-row block is at its top.
    CTrio s(4, 5, 32, true);
    // At progress 0 the blocks are 2 pixels. Memory rows {0,1}, {2,3} and {4} hold picture rows
    // {4,3}, {2,1} and {0}, so (0,3) shows (0,4) and (3,0) shows (2,0).
    s.Run(kMosaic, 0);
    EXPECT_EQ(s.target.Get(0, 3), Tag(0, 0, 4, 4));
    EXPECT_EQ(s.target.Get(1, 1), Tag(0, 0, 2, 4));
    EXPECT_EQ(s.target.Get(3, 0), Tag(0, 2, 0, 4));
}

TEST(StreaksAndMosaic, EveryDepthShowsTheSameFrame) {
    GetHeadlessBackend()->SetClock(777);
    for (int effect : {kStreaks, kMosaic})
        for (int p : {0, 5, 64, 127, 128, 190, 256}) {
            // The 16-bit frame is the reference. The choice of source pixels must not depend on
            // depth.
            const auto tags = effects::TagsAt(effect, 16, p);
            for (int bpp : {15, 24, 32}) EXPECT_EQ(effects::TagsAt(effect, bpp, p), tags) << effect << " " << bpp;
        }
}

TEST(StreaksAndMosaic, DrawOnlyInsideTheirArea) {
    effects::ExpectDrawsOnlyInside(kStreaks);
    effects::ExpectDrawsOnlyInside(kMosaic);
}

TEST(StreaksAndMosaic, SaveMidFrames) {
    effects::SaveFrame(kStreaks, 96, "effect04_streaks_p96");
    effects::SaveFrame(kStreaks, 160, "effect04_streaks_p160", 24);
    effects::SaveFrame(kMosaic, 100, "effect06_mosaic_p100");
    effects::SaveFrame(kMosaic, 200, "effect06_mosaic_p200", 16);
}
