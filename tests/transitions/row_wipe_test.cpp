#include <gtest/gtest.h>

#include <string>

#include "tests/transitions/effect_kit.h"

using effects::CTrio;

namespace {

constexpr int kInterlaced = 7;
constexpr int kRowPhase = 8;
constexpr int kBandSplit = 9;
constexpr int kBandPhase = 10;
constexpr int kWipes[] = {kInterlaced, kRowPhase, kBandSplit, kBandPhase};

// A row of w pixels: `left` pixels of one letter, then the other letter.
std::string Row(int w, int left, char first, char second) {
    return std::string(static_cast<std::size_t>(left), first) + std::string(static_cast<std::size_t>(w - left), second);
}

}  // namespace

TEST(RowWipes, TheEndsShowOnePicture) {
    for (int effect : kWipes)
        for (int bpp : effects::kDepths) {
            CTrio s(20, 33, bpp);
            s.Run(effect, 0);
            EXPECT_TRUE(s.AllOld()) << effect << " " << bpp;
            s.Run(effect, -7);
            EXPECT_TRUE(s.AllOld()) << effect << " " << bpp;
            if (effect == kRowPhase || effect == kBandPhase) continue;
            s.Run(effect, 256);
            EXPECT_TRUE(s.AllNew()) << effect << " " << bpp;
            s.Run(effect, 9999);
            EXPECT_TRUE(s.AllNew()) << effect << " " << bpp;
        }
}

// The four-phase wipes end with the last 2 bytes of every phase-3 row still
// old, at every depth (a whole pixel at 15/16 bits, part of one at 24 and 32).
TEST(RowWipes, FourPhaseWipesLeaveTwoOldBytesInPhaseThreeRowsAtTheEnd) {
    for (int effect : {kRowPhase, kBandPhase})
        for (int bpp : effects::kDepths)
            for (int p : {256, 9999}) {
                CTrio s(20, 33, bpp);
                s.Run(effect, p);
                const int rowBytes = 20 * BytesPerPixel(bpp);
                for (int y = 0; y < 33; ++y) {
                    const bool phase3 = (effect == kRowPhase ? y & 3 : (y >> 3) & 3) == 3;
                    const std::size_t at = static_cast<std::size_t>(y) * rowBytes;
                    for (int k = 0; k < rowBytes; ++k) {
                        const auto& from = phase3 && k >= rowBytes - 2 ? s.oldImage : s.newImage;
                        ASSERT_EQ(s.target.Bytes()[at + k], from.Bytes()[at + k])
                            << effect << " at " << bpp << " p=" << p << " row " << y << " byte " << k;
                    }
                }
            }
}

TEST(RowWipes, HalfwayOddRowsAreNewOnTheLeftAndEvenRowsOnTheRight) {
    // 640 16-bit pixels: n = 1280 * 128 / 256 = 640 bytes, 320 pixels.
    CTrio s(640, 4, 16);
    s.Run(kInterlaced, 128);
    EXPECT_EQ(s.RowPattern(0), Row(640, 320, 'O', 'N'));
    EXPECT_EQ(s.RowPattern(1), Row(640, 320, 'N', 'O'));
    EXPECT_EQ(s.RowPattern(2), Row(640, 320, 'O', 'N'));
}

TEST(RowWipes, RowsAreCountedInMemoryOrder) {
    // Bottom-up, 3 rows: picture row 0 is memory row 2 (even), picture row 1 is
    // memory row 1 (odd).
    CTrio s(8, 3, 32, true);
    s.Run(kInterlaced, 64);  // 32 bytes * 64 / 256 = 8 bytes, 2 pixels
    EXPECT_EQ(s.RowPattern(0), Row(8, 6, 'O', 'N'));
    EXPECT_EQ(s.RowPattern(1), Row(8, 2, 'N', 'O'));
}

TEST(RowWipes, BandsOfEightRowsAlternate) {
    // 64 16-bit pixels at p = 64: 32 bytes, 16 pixels of the new picture.
    CTrio s(64, 20, 16);
    s.Run(kBandSplit, 64);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(s.RowPattern(y), (y & 8) ? Row(64, 16, 'N', 'O') : Row(64, 48, 'O', 'N')) << y;
}

TEST(RowWipes, FourPhasesRunInTwoHalves) {
    // 64 16-bit pixels (128 bytes). First half: len = 128 * p / 128 bytes; second
    // half: rest = (p - 128) * 128 / 128 bytes, phase 3 two bytes behind.
    struct Case {
        int progress;
        int newPixels[4];  // per phase
    };
    const Case cases[] = {
        {32, {16, 0, 16, 0}},    {128, {64, 0, 64, 0}},   {160, {64, 16, 64, 15}},
        {192, {64, 32, 64, 31}}, {254, {64, 63, 64, 62}}, {256, {64, 64, 64, 63}},
    };
    for (int effect : {kRowPhase, kBandPhase})
        for (const auto& c : cases) {
            CTrio s(64, 40, 16);
            s.Run(effect, c.progress);
            for (int y = 0; y < 40; ++y) {
                const int phase = effect == kRowPhase ? y & 3 : (y >> 3) & 3;
                const int n = c.newPixels[phase];
                // Phases 0 and 3 take the new picture in from the left, 1 and 2 from the right.
                const std::string expected =
                    phase == 0 || phase == 3 ? Row(64, n, 'N', 'O') : Row(64, 64 - n, 'O', 'N');
                EXPECT_EQ(s.RowPattern(y), expected) << effect << " p=" << c.progress << " row " << y;
            }
        }
}

TEST(RowWipes, SplitsAreCountedInBytesAndMayCutAPixel) {
    // 5 pixels at 24 bits: 15 bytes, p = 128 gives 7 new bytes in the odd rows,
    // so pixel 2 has its blue byte from the new picture and the rest from the old.
    CTrio s(5, 2, 24);
    s.Run(kInterlaced, 128);
    const BYTE* row1 = s.target.Bytes().data() + 15;
    const BYTE* new1 = s.newImage.Bytes().data() + 15;
    const BYTE* old1 = s.oldImage.Bytes().data() + 15;
    for (int k = 0; k < 15; ++k) EXPECT_EQ(row1[k], k < 7 ? new1[k] : old1[k]) << k;
}

TEST(RowWipes, EveryDepthShowsTheSameFrame) {
    for (int effect : kWipes)
        for (int p : {0, 32, 64, 100, 128, 256}) {
            // The four-phase wipes end on 2 old bytes, a part of a pixel at 24
            // and 32 bits (tested above).
            if (p == 256 && (effect == kRowPhase || effect == kBandPhase)) continue;
            const auto tags = effects::TagsAt(effect, 16, p);
            for (int bpp : {15, 24, 32}) EXPECT_EQ(effects::TagsAt(effect, bpp, p), tags) << effect << " " << bpp;
        }
    // Second half of the one-split wipes: whole pixels when p is a multiple of 4.
    for (int effect : {kInterlaced, kBandSplit})
        for (int p : {132, 200, 252}) {
            const auto tags = effects::TagsAt(effect, 16, p);
            for (int bpp : {15, 24, 32}) EXPECT_EQ(effects::TagsAt(effect, bpp, p), tags) << effect << " " << bpp;
        }
}

TEST(RowWipes, DrawOnlyInsideTheirArea) {
    for (int effect : kWipes) effects::ExpectDrawsOnlyInside(effect);
}

TEST(RowWipes, SaveMidFrames) {
    effects::SaveFrame(kInterlaced, 100, "effect07_interlaced_p100");
    effects::SaveFrame(kRowPhase, 180, "effect08_row_phase_p180");
    effects::SaveFrame(kBandSplit, 100, "effect09_band_split_p100", 24);
    effects::SaveFrame(kBandPhase, 80, "effect10_band_phase_p80", 15);
}
