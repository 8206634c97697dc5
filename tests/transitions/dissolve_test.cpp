/*
 * Tests three dissolve effects: the noise dissolve, whose pattern follows the backend clock and
 * whose share of new pixels grows with progress, and two 4 x 4 ordered dithers that turn table
 * cells new step by step. Cells reads one block's pattern and checks that every pixel repeats it.
 * Further tests cover the ends, the phases, the depths and drawing only inside the area.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless/headless_backend.h"
#include "tests/transitions/effect_kit.h"

using effects::CTrio;

namespace {

constexpr int kNoise = 5;
constexpr int kDither8 = 11;
constexpr int kDither16 = 12;

// The 4x4 cells (row phase, column phase) that show the new picture, the same in
// every block of the frame (checked); "." old, "N" new, row by row.
std::string Cells(CTrio& s) {
    // Takes the pattern from the top-left 4 x 4 block, then requires every pixel to be old or new
    // and to match the cell at (y & 3, x & 3).
    std::string cells;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) cells += s.IsNew(x, y) ? 'N' : '.';
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            EXPECT_TRUE(s.IsNew(x, y) || s.IsOld(x, y));
            EXPECT_EQ(s.IsNew(x, y), cells[(y & 3) * 4 + (x & 3)] == 'N') << x << "," << y;
        }
    return cells;
}

}  // namespace

TEST(NoiseDissolve, ShowsOldAtZeroAndNewFrom255) {
    for (int bpp : effects::kDepths)
        for (int p : {0, -1, INT32_MIN, 255, 256, INT32_MAX}) {
            CTrio s(32, 16, bpp);
            s.Run(kNoise, p);
            EXPECT_TRUE(p <= 0 ? s.AllOld() : s.AllNew()) << bpp << " p=" << p;
        }
}

TEST(NoiseDissolve, ShowsEachNewPixelWithAChanceOfProgressPlusOneIn256) {
    GetHeadlessBackend()->SetClock(4242);
    // Over 4096 pixels the new share must lie within 0.02 of (p + 1) / 256, for example 65 / 256
    // for p = 64.
    for (auto [p, expected] : {std::pair{1, 2.0 / 256}, std::pair{64, 65.0 / 256}, std::pair{200, 201.0 / 256}}) {
        CTrio s(64, 64, 16);
        s.Run(kNoise, p);
        EXPECT_EQ(s.Count(0) + s.Count(1), 64 * 64);
        EXPECT_NEAR(s.Count(1) / 4096.0, expected, 0.02) << p;
    }
    // The same tick count draws the same pattern, another tick another one.
    auto frame = [](DWORD tick) {
        GetHeadlessBackend()->SetClock(tick);
        return effects::TagsAt(kNoise, 32, 128);
    };
    EXPECT_EQ(frame(9), frame(9));
    EXPECT_NE(frame(9), frame(10));
}

TEST(Dither, TurnsTheTableCellsNewStepByStep) {
    struct Case {
        int effect, progress;
        const char* cells;
    };
    // Dither8 turns another cell value new every 32 steps and Dither16 every 16, so value 1
    // appears at 32 and at 16. At 255 the highest value is still old, and at 256 all cells are
    // new.
    const Case cases[] = {
        {kDither8, 0, "................"},    {kDither8, 31, "................"},
        {kDither8, 32, "..N.....N......."},  // value 1: row 0 column 2, row 2 column 0
        {kDither8, 64, "N.N.....N.N....."},   {kDither8, 255, "NNNNNN.NNNNN.NNN"},
        {kDither8, 256, "NNNNNNNNNNNNNNNN"},  {kDither8, 999, "NNNNNNNNNNNNNNNN"},
        {kDither16, 15, "................"},  {kDither16, 16, "N..............."},
        {kDither16, 64, "NNNN............"},  {kDither16, 128, "NNNN...N...N..NN"},
        {kDither16, 255, "NNNNNNNNN.NNNNNN"},  // all but value 16: row 2 column 1
        {kDither16, 256, "NNNNNNNNNNNNNNNN"}, {kDither16, -5, "................"},
    };
    for (int bpp : effects::kDepths)
        for (const auto& c : cases) {
            // 13 x 10 is not a multiple of 4, so the partial blocks at the right and bottom are
            // checked too.
            CTrio s(13, 10, bpp);
            s.Run(c.effect, c.progress);
            EXPECT_EQ(Cells(s), c.cells) << c.effect << " p=" << c.progress << " at " << bpp;
        }
}

TEST(Dither, RowPhaseFollowsTheNewAreaAndColumnPhaseTheDestination) {
    // dst starts at column 1 and row 0, the new area at row 1: destination row j
    // uses table row (j + 1) & 3 and column i (from dst's left) column i & 3.
    for (int bpp : effects::kDepths) {
        CTrio s(9, 5, bpp);
        const RECT dst{1, 0, 9, 4}, oldSrc{1, 0, 9, 4}, newSrc{0, 1, 8, 5}, clip{0, 0, 9, 5};
        TransitionEffectTable[kDither16](&s.target, &s.oldImage, &s.newImage, dst, oldSrc, newSrc, clip, 16);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 8; ++i) {
                // At progress 16 only table cell (0, 0) is new. So destination row 3 (table row 0)
                // shows the new picture at columns i = 0 and 4, taken from one row lower.
                const bool isNew = (j + 1) % 4 == 0 && i % 4 == 0;
                EXPECT_EQ(s.target.Get(1 + i, j), isNew ? effects::Tag(1, i, j + 1, 9) : effects::Tag(0, 1 + i, j, 9))
                    << bpp << " " << i << "," << j;
            }
    }
}

TEST(Dissolves, EveryDepthShowsTheSameFrame) {
    // A fixed clock gives the noise effect the same pattern at every depth.
    GetHeadlessBackend()->SetClock(31337);
    for (int effect : {kNoise, kDither8, kDither16})
        for (int p : {0, 40, 128, 250, 256}) {
            const auto tags = effects::TagsAt(effect, 16, p);
            for (int bpp : {15, 24, 32}) EXPECT_EQ(effects::TagsAt(effect, bpp, p), tags) << effect << " " << bpp;
        }
}

TEST(Dissolves, DrawOnlyInsideTheirArea) {
    for (int effect : {kNoise, kDither8, kDither16}) effects::ExpectDrawsOnlyInside(effect);
}

TEST(Dissolves, SaveMidFrames) {
    effects::SaveFrame(kNoise, 100, "effect05_noise_dissolve_p100");
    effects::SaveFrame(kDither8, 100, "effect11_dither8_p100");
    effects::SaveFrame(kDither16, 100, "effect12_dither16_p100", 16);
}
