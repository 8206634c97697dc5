#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "graphics/blend_tables.h"
#include "graphics/cpu_info.h"
#include "platform/cpu.h"
#include "tests/graphics/surface_kit.h"
#include "tests/transitions/effect_kit.h"
#include "transitions/rule_blend_effect.h"

using effects::CExactSurface;

namespace {

constexpr int kRule = 3;

// Draws effect 3 over a w x h area of single-colour pictures and returns the
// target's pixel at (x, y).
DWORD Blend(int bpp, DWORD oldPixel, DWORD newPixel, int progress, int x = 0, int y = 0, int w = 4, int h = 2,
            DWORD targetPixel = 0) {
    CExactSurface target(w, h, bpp), oldImage(w, h, bpp), newImage(w, h, bpp);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            target.Put(i, j, targetPixel);
            oldImage.Put(i, j, oldPixel);
            newImage.Put(i, j, newPixel);
        }
    const RECT all{0, 0, w, h};
    TransitionEffectTable[kRule](&target, &oldImage, &newImage, all, all, all, all, progress);
    return target.Get(x, y);
}

// Writes one mask value at (column, memory row) of both masks, and puts the
// black back when it goes.
class CMaskValue {
public:
    CMaskValue(int column, int row, BYTE value) : m_Column(column), m_Row(row) { _Set(value); }
    ~CMaskValue() { _Set(0); }

private:
    void _Set(BYTE value) {
        auto& effect = CRuleBlendEffect::GetInstance();
        for (auto [mask, bytes] : {std::pair{&effect.GetMask24(), 3}, std::pair{&effect.GetMask32(), 4}})
            std::memset(mask->GetPixels() + m_Row * mask->GetPitch() + m_Column * bytes, value, bytes);
    }
    int m_Column, m_Row;
};

class RuleBlend : public ::testing::Test {
protected:
    void SetUp() override { CBlendTables::BuildAll(); }
};

}  // namespace

TEST_F(RuleBlend, SixteenBitsBlendThroughTheLevelTablesAndFinishEarly) {
    struct Case {
        int bpp;
        DWORD oldPixel, newPixel;
        int progress;
        DWORD expected;
    };
    const Case cases[] = {
        {16, 0xFFFF, 0x0000, 0, 0xFFFF},    // A = 255: the old picture at level 31
        {16, 0xFFFF, 0x0000, -40, 0xFFFF},  // below 0 counts as 0
        {16, 0xFFFF, 0x0000, 64, 0x8410},   // A = 128, level 16: 31 * 16 / 31, 63 * 16 / 31
        {16, 0xFFFF, 0x0000, 124, 0x0841},  // A = 8: level 1 is the last trace of the old picture
        {16, 0xFFFF, 0x0000, 125, 0x0000},  // A = 6: level 0, wholly new
        {16, 0x0000, 0xFFFF, 125, 0xFFFF}, {16, 0x1234, 0x5678, 300, 0x5678}, {15, 0x7FFF, 0x0000, 64, 0x4210},
        {15, 0x7FFF, 0x0000, 124, 0x0421}, {15, 0x7FFF, 0x0000, 125, 0x0000}, {15, 0x0000, 0x7FFF, 0, 0x0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Blend(c.bpp, c.oldPixel, c.newPixel, c.progress), c.expected) << c.bpp << " p=" << c.progress;
}

TEST_F(RuleBlend, SixteenBitPixelsEqualInBothPicturesAreCopiedUnchanged) {
    // 0x8000 is not a 5-5-5 colour: blending would lose the top bit.
    for (int p : {0, 60, 128, 256}) EXPECT_EQ(Blend(15, 0xFFFF, 0xFFFF, p), 0xFFFFu) << p;
}

TEST_F(RuleBlend, TwentyFourAndThirtyTwoBitsBlendPerByteInTwoArithmetics) {
    struct Case {
        bool mmx;
        DWORD oldPixel, newPixel;
        int progress;
        DWORD expected;
    };
    const Case cases[] = {
        // Plain: t = 255 - 2p (0..256), n + t * (o - n) / 256 toward zero.
        {false, 0xFFFFFF, 0x000000, 0, 0xFEFEFE},  // one level short of the old picture
        {false, 0xFFFFFF, 0x000000, 64, 0x7E7E7E},
        {false, 0x000000, 0xFFFFFF, 126, 0xFDFDFD},
        {false, 0x000000, 0xFFFFFF, 127, 0xFFFFFF},  // wholly new from 127
        {false, 0x102030, 0xF0E0D0, 256, 0xF0E0D0},
        {false, 0x102030, 0xF0E0D0, -9, 0x112131},
        // MMX: t saturated to 0..255, n + floor(t * (o - n) / 256).
        {true, 0xFFFFFF, 0x000000, 0, 0xFEFEFE},
        {true, 0x000000, 0xFFFFFF, 127, 0xFEFEFE},  // floor keeps one level until 128
        {true, 0x000000, 0xFFFFFF, 128, 0xFFFFFF},
        {true, 0x102030, 0xF0E0D0, 1000, 0xF0E0D0},
    };
    for (int bpp : {24, 32})
        for (const auto& c : cases) {
            kit::CPinnedCpu cpu(c.mmx, false);
            EXPECT_EQ(Blend(bpp, c.oldPixel, c.newPixel, c.progress) & 0xFFFFFF, c.expected)
                << bpp << (c.mmx ? " mmx" : " plain") << " p=" << c.progress;
        }
}

TEST_F(RuleBlend, TheFourthByteIsKeptByThePlainPathAndBlendedByMmx) {
    {
        kit::CPinnedCpu cpu(false, false);
        EXPECT_EQ(Blend(32, 0xFF000000, 0x00000000, 200, 0, 0, 4, 2, 0x5A000000) >> 24, 0x5Au);
    }
    kit::CPinnedCpu cpu(true, false);
    EXPECT_EQ(Blend(32, 0xFF000000, 0x00000000, 0, 0, 0, 4, 2, 0x5A000000) >> 24, 0xFEu);
    EXPECT_EQ(Blend(32, 0xFF000000, 0x00000000, 200, 0, 0, 4, 2, 0x5A000000) >> 24, 0x00u);
}

TEST_F(RuleBlend, MmxWritesEveryByteOfRowsThatAreNotWholeGroupsOfEight) {
    kit::CPinnedCpu cpu(true, false);
    // 24-bit rows of 1 and 3 pixels (3 and 9 bytes), a 32-bit row of 3 (12 bytes).
    for (auto [bpp, w] : {std::pair{24, 1}, std::pair{24, 3}, std::pair{32, 3}})
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(Blend(bpp, 0x000000, 0xC0C0C0, 200, x, 1, w, 2, 0x777777) & 0xFFFFFF, 0xC0C0C0u)
                << bpp << " " << x;
}

// The byte-wise (MMX) path against its formula, byte by byte, over a mask of
// noise: t = m + (255 - 2p) saturated to 255 below p = 128, m - (2p - 255)
// saturated to 0 from it, and n + floor((o - n) t / 256). The area is wider and
// taller than the masks (beyond them m is 0) and of widths whose rows end
// inside a group of bytes.
TEST_F(RuleBlend, TheByteWisePathFollowsItsFormulaOverAnyMask) {
    kit::CPinnedCpu cpu(true, false);
    auto& effect = CRuleBlendEffect::GetInstance();
    std::mt19937 random(12);
    for (CMemorySurface* mask : {&effect.GetMask24(), &effect.GetMask32()})
        for (int i = 0; i < mask->GetPitch() * CRuleBlendEffect::kMaskHeight; ++i)
            mask->GetPixels()[i] = static_cast<BYTE>(random());
    for (int bpp : {24, 32})
        for (auto [w, h] : {std::pair{645, 483}, std::pair{37, 3}, std::pair{5, 2}}) {
            CExactSurface target(w, h, bpp), oldImage(w, h, bpp), newImage(w, h, bpp);
            for (CExactSurface* picture : {&oldImage, &newImage})
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) picture->Put(x, y, random());
            CMemorySurface& mask = bpp == 24 ? effect.GetMask24() : effect.GetMask32();
            const int bytes = bpp / 8, rowBytes = w * bytes;
            for (int p : {-4, 0, 1, 77, 127, 128, 129, 200, 254, 255, 256}) {
                const RECT all{0, 0, w, h};
                TransitionEffectTable[kRule](&target, &oldImage, &newImage, all, all, all, all, p);
                const int q = std::clamp(p, 0, 255);
                for (int y = 0; y < h; ++y)
                    for (int k = 0; k < rowBytes; ++k) {
                        const std::size_t at = static_cast<std::size_t>(y) * rowBytes + k;
                        const int o = oldImage.Bytes()[at], n = newImage.Bytes()[at];
                        const int m = y < 480 && k < 640 * bytes ? mask.GetPixels()[y * mask.GetPitch() + k] : 0;
                        const int t = q < 128 ? std::min(m + 255 - 2 * q, 255) : std::max(m - (2 * q - 255), 0);
                        const int expected = n + static_cast<int>(std::floor((o - n) * t / 256.0));
                        ASSERT_EQ(target.Bytes()[at], expected) << bpp << " " << w << " p=" << p << " " << k << "," << y;
                    }
            }
        }
    for (CMemorySurface* mask : {&effect.GetMask24(), &effect.GetMask32()})
        std::memset(mask->GetPixels(), 0, static_cast<std::size_t>(mask->GetPitch()) * CRuleBlendEffect::kMaskHeight);
}

TEST_F(RuleBlend, ALighterMaskValueHoldsItsPixelBack) {
    // Mask value 255 at column 1 of memory row 0: the mask is anchored at dst's
    // top-left corner, here (2, 1) of a top-down target.
    CMaskValue mask(1, 0, 255);
    struct Case {
        int bpp;
        bool mmx;
        int progress;
        DWORD held;  // the masked pixel; its neighbours are wholly new already
    };
    const Case cases[] = {
        {16, false, 128, 0xFFFF},   {16, false, 251, 0x0841},   {16, false, 252, 0x0000},  {24, false, 128, 0xFDFDFD},
        {24, false, 254, 0x010101}, {24, false, 255, 0x000000}, {32, true, 128, 0xFDFDFD}, {32, true, 255, 0x000000},
    };
    for (const auto& c : cases) {
        kit::CPinnedCpu cpu(c.mmx, false);
        const DWORD white = c.bpp == 16 ? 0xFFFF : 0xFFFFFF;
        CExactSurface target(6, 4, c.bpp), oldImage(6, 4, c.bpp), newImage(6, 4, c.bpp);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 6; ++i) oldImage.Put(i, j, white);
        const RECT area{2, 1, 6, 4};
        TransitionEffectTable[kRule](&target, &oldImage, &newImage, area, area, area, area, c.progress);
        EXPECT_EQ(target.Get(3, 1) & white, c.held) << c.bpp << " p=" << c.progress;
        EXPECT_EQ(target.Get(2, 1), 0u);
        EXPECT_EQ(target.Get(3, 2), 0u);
    }
}

TEST_F(RuleBlend, AreasBeyondTheMasksCountAsBlack) {
    // 700 columns and 490 rows: the last ones have no mask value and blend as 0.
    for (int bpp : {16, 24, 32}) {
        const DWORD white = bpp == 16 ? 0xFFFF : 0xFFFFFF;
        EXPECT_EQ(Blend(bpp, white, 0, 130, 699, 489, 700, 490), 0u) << bpp;
        EXPECT_EQ(Blend(bpp, white, 0, 100, 699, 489, 700, 490), Blend(bpp, white, 0, 100)) << bpp;
    }
}

TEST_F(RuleBlend, DrawsOnlyInsideItsArea) { effects::ExpectDrawsOnlyInside(kRule); }

TEST_F(RuleBlend, SavesAMidFrame) {
    kit::CPinnedCpu cpu(false, false);
    effects::SaveFrame(kRule, 64, "effect03_rule_blend_p64");
    effects::SaveFrame(kRule, 64, "effect03_rule_blend_p64_16bit", 16);
}

// The first frame of a process, with nothing detected or pinned before it,
// already takes the path of the processor it runs on: with MMX the fourth byte
// of a 32-bit pixel is blended like the colours (0x40 from 0x40 over 0x80 at
// progress 0), without it the target keeps its own (0xAB). The frame runs in a
// fresh process of its own.
TEST(RuleBlendDeathTest, TheFirstFrameOfAProcessTakesTheDetectedPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BYTE expected = ProbeCpuFeatures().mmx ? 0x40 : 0xAB;
    EXPECT_EXIT(
        {
            const DWORD v = Blend(32, 0x40102030, 0x80A0B0C0, 0, 1, 1, 4, 2, 0xAB000000);
            std::_Exit(static_cast<BYTE>(v >> 24) == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
