// Blend tables, processor flags and sine tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "graphics/blend_tables.h"
#include "graphics/cpu_info.h"
#include "graphics/sin_table.h"

namespace {

class BlendTables : public testing::Test {
protected:
    // The tables are globals, so each test builds them before reading.
    void SetUp() override { CBlendTables::BuildAll(); }
};

TEST_F(BlendTables, LevelZeroIsBlackAndLevel31IsThePixel) {
    for (int p = 0; p < 65536; ++p) {
        ASSERT_EQ(g_alphaTable555[0][p], 0) << p;
        ASSERT_EQ(g_alphaTable565[0][p], 0) << p;
        // The 555 table ignores bit 15 of the input, so level 31 returns p with that bit cleared.
        ASSERT_EQ(g_alphaTable555[31][p], p & 0x7FFF) << p;
        ASSERT_EQ(g_alphaTable565[31][p], p) << p;
    }
}

TEST_F(BlendTables, EveryChannelIsScaledByLevelOver31) {
    for (int level = 0; level < 32; ++level) {
        for (int p = 0; p < 65536; ++p) {
            int r5 = (p >> 10) & 31, g5 = (p >> 5) & 31, b = p & 31;
            // Each field is multiplied by level and divided by 31 with the result floored; green
            // has 5 bits in 555 and 6 bits in 565.
            ASSERT_EQ(g_alphaTable555[level][p], (r5 * level / 31) << 10 | (g5 * level / 31) << 5 | (b * level / 31));
            int r = p >> 11, g6 = (p >> 5) & 63;
            ASSERT_EQ(g_alphaTable565[level][p], (r * level / 31) << 11 | (g6 * level / 31) << 5 | (b * level / 31));
        }
    }
}

TEST_F(BlendTables, TheTwoHalvesOfABlendNeverCarry) {
    EXPECT_EQ(g_alphaTable565[31][0xFFFF] + g_alphaTable565[0][0xFFFF], 0xFFFF);
    // The sum of the two floors can fall short: green 63 gives 30 at level 15 and 32 at level 16,
    // a total of 62, so 0xFFFF comes back as 0xFFDF.
    EXPECT_EQ(g_alphaTable565[15][0xFFFF] + g_alphaTable565[16][0xFFFF], 0xFFDF);
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        int level = static_cast<int>(random() % 32);
        WORD s = static_cast<WORD>(random()), d = static_cast<WORD>(random());
        // For levels 0 to 31, level ^ 31 equals 31 - level, so the two halves of a blend share out
        // the full weight.
        int sum = g_alphaTable565[level][s] + g_alphaTable565[level ^ 31][d];
        ASSERT_LE(sum >> 11, std::max(s >> 11, d >> 11));
        ASSERT_LE((sum >> 5) & 63, std::max((s >> 5) & 63, (d >> 5) & 63));
        ASSERT_LE(sum & 31, std::max(s & 31, d & 31));
        int sum555 = g_alphaTable555[level][s] + g_alphaTable555[level ^ 31][d];
        // The 555 sums stay below 0x8000, so bit 15 stays clear.
        ASSERT_LT(sum555, 0x8000);
    }
}

TEST_F(BlendTables, MultiplyTablesFloorTheProducts) {
    // The index is a + 256 * b; g_mulTable holds a * b / 255 and g_mulInvTable holds a * (255 - b)
    // / 255, both floored.
    EXPECT_EQ(g_mulTable[255 + 256 * 255], 255);
    EXPECT_EQ(g_mulInvTable[255 + 256 * 255], 0);
    EXPECT_EQ(g_mulTable[200 + 256 * 0], 0);
    EXPECT_EQ(g_mulInvTable[200 + 256 * 0], 200);
    EXPECT_EQ(g_mulTable[100 + 256 * 128], 50);     // 12800 / 255 = 50.2
    EXPECT_EQ(g_mulInvTable[100 + 256 * 128], 49);  // 12700 / 255 = 49.8
}

TEST(ProgramObject, KeepsItsArgumentsAndIsCurrentWhileItLives) {
    char commandLine[] = "-x";
    {
        // While this object lives it is the current one and keeps the command-line pointer and
        // show command; the tables are built without calling BuildAll, since level 31 already
        // returns its input unchanged.
        CBlendTables program(nullptr, nullptr, commandLine, 5);
        EXPECT_EQ(CBlendTables::GetCurrent(), &program);
        EXPECT_EQ(program.GetCommandLine(), commandLine);
        EXPECT_EQ(program.GetShowCommand(), 5);
        EXPECT_EQ(g_alphaTable565[31][0x1234], 0x1234);
    }
    // Destroying the object clears the current pointer.
    EXPECT_EQ(CBlendTables::GetCurrent(), nullptr);
}

TEST(CpuInfo, PinnedFlagsSurviveDetection) {
    const CpuFeatures saved = CCpuInfo::GetFlags();
    CpuFeatures none;
    CCpuInfo::SetFlags(none);
    CCpuInfo info;
    // After flags have been set, Init leaves them as they are rather than taking detected values.
    CCpuInfo::Init();
    EXPECT_FALSE(CCpuInfo::HasMMX());
    EXPECT_FALSE(CCpuInfo::HasSSE());
    CpuFeatures mmx;
    mmx.mmx = true;
    CCpuInfo::SetFlags(mmx);
    EXPECT_TRUE(CCpuInfo::HasMMX());
    EXPECT_FALSE(CCpuInfo::HasSSE2());
    // The saved flags are put back so later tests see the processor's own.
    CCpuInfo::SetFlags(saved);
}

#if defined(__x86_64__)
TEST(CpuInfo, EveryX86_64ProcessorHasMmxSseAndSse2) {
    // The x86-64 baseline includes MMX, SSE and SSE2, so the real probe must report all three.
    CpuFeatures f = ProbeCpuFeatures();
    EXPECT_TRUE(f.mmx);
    EXPECT_TRUE(f.sse);
    EXPECT_TRUE(f.sse2);
}
#endif

TEST(SinTable, UsesTheDecimalSteps) {
    CSinTable tables;
    EXPECT_EQ(g_sinTable4096[0], 0.0);
    // The tables are built with the decimal steps shown here, so entry 1024 of 4096 is close to 1
    // but not equal to it, and the checks compare for exact equality against std::sin with the
    // same step.
    EXPECT_EQ(g_sinTable4096[1024], std::sin(1024 * 0.0015339807));
    EXPECT_NE(g_sinTable4096[1024], 1.0);
    EXPECT_NEAR(g_sinTable4096[1024], 0.999999999999996, 1e-15);
    EXPECT_EQ(g_sinTable512[128], std::sin(128 * 0.0122718463));
    EXPECT_EQ(g_sinTable512[511], std::sin(511 * 0.0122718463));
}

}  // namespace
