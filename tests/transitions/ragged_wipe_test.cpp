#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/transitions/coded_pictures.h"
#include "transitions/ragged_wipe_left_effect.h"
#include "transitions/ragged_wipe_right_effect.h"

using fx::Trio;

namespace {

int LeadingNew(const std::string& row) {
    const auto k = row.find_first_not_of('n');
    return k == std::string::npos ? static_cast<int>(row.size()) : static_cast<int>(k);
}

}  // namespace

TEST(RaggedWipe, RowOffsetsAreBelow600AndFollowTheSeed) {
    CRaggedRowOffsets a, b;
    a.Fill(1234);
    b.Fill(1234);
    bool differ = false;
    for (int y = 0; y < CRaggedRowOffsets::kRows; ++y) {
        EXPECT_LT(a.At(y), 600);
        EXPECT_EQ(a.At(y), b.At(y));
        differ = differ || a.At(y) != a.At(0);
    }
    EXPECT_TRUE(differ);
    b.Fill(1235);
    int same = 0;
    for (int y = 0; y < CRaggedRowOffsets::kRows; ++y) same += a.At(y) == b.At(y);
    EXPECT_LT(same, 10);
    // Rows past the table repeat it.
    EXPECT_EQ(a.At(480), a.At(0));
    EXPECT_EQ(a.At(1000), a.At(40));
}

// Every row's front is the threshold less the row's delay, in bytes.
TEST(RaggedWipe, EachRowMovesByItsOwnDelay) {
    auto& offsets = CRaggedWipeRightEffect::GetInstance().GetRowOffsets();
    offsets.Fill(77);
    for (int bpp : {16, 24, 32}) {
        const int b = BytesPerPixel(bpp);
        Trio t(bpp, 640, 480);
        t.Run(29, 128);
        const long long threshold = (640LL * b + CRaggedRowOffsets::Margin(b)) * 128 >> 8;
        for (int y : {0, 1, 100, 239, 479}) {
            // The row's memory index: the pictures are bottom-up.
            const int memoryRow = kit::MemoryRow(*t.target, y);
            const long long front = threshold - offsets.At(memoryRow);
            const int expected = front <= 0 ? 0 : static_cast<int>(std::min<long long>(640, (front + b - 1) / b));
            const std::string row = t.Row(y);
            EXPECT_EQ(LeadingNew(row), expected) << bpp << " row " << y;
            EXPECT_EQ(row.find('n', expected), std::string::npos) << bpp << " row " << y;
        }
        EXPECT_EQ(fx::Decode(*t.target, 3, 7), (fx::Source{fx::kNew, 3, 7}));
    }
}

TEST(RaggedWipe, TheLeftWipeKeepsTheOldPictureBeforeEachFront) {
    auto& offsets = CRaggedWipeLeftEffect::GetInstance().GetRowOffsets();
    offsets.Fill(78);
    Trio t(32, 640, 480);
    t.Run(30, 64);
    const long long threshold = (2560LL + 800) * (256 - 64) >> 8;
    for (int y : {0, 5, 300, 479}) {
        const long long front = threshold - offsets.At(kit::MemoryRow(*t.target, y));
        const int old = static_cast<int>((front + 3) / 4);
        const std::string row = t.Row(y);
        EXPECT_EQ(row, std::string(old, 'o') + std::string(640 - old, 'n')) << y;
    }
}

// The margin reaches past the largest delay at every depth, so both wipes start
// on the old picture and end on the new one, at 15 and 16 bits too.
TEST(RaggedWipe, StartAndEndWholeAtEveryDepth) {
    for (int effect : {29, 30}) {
        for (int bpp : {15, 16, 24, 32}) {
            Trio t(bpp, 640, 40);
            for (int p : {-10, 0}) {
                t.Run(effect, p);
                EXPECT_EQ(t.Map(), std::string(640 * 40, 'o')) << effect << " at " << bpp;
            }
            for (int p : {256, 999}) {
                t.Run(effect, p);
                EXPECT_EQ(t.Map(), std::string(640 * 40, 'n')) << effect << " at " << bpp;
            }
        }
    }
}

TEST(RaggedWipe, FifteenAndSixteenBitsGiveTheSameFrames) {
    for (int effect : {29, 30}) {
        Trio a(15, 320, 32), b(16, 320, 32);
        a.Run(effect, 111);
        b.Run(effect, 111);
        EXPECT_EQ(a.Map(), b.Map()) << effect;
    }
}

TEST(RaggedWipe, ClippedAndTallDestinationsStayInside) {
    Trio t(32, 64, 600);  // rows from 480 on reuse the table
    const RECT part{8, 100, 56, 590};
    t.Run(29, 200, t.All(), part);
    const std::string map = t.Map();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 8 && x < 56 && y >= 100 && y < 590;
            ASSERT_EQ(map[y * 64 + x] == '.', !inside) << x << ", " << y;
        }
}

constexpr int kLookProgress = 110;

TEST(RaggedWipe, SaveFrames) {
    for (int effect : {29, 30}) {
        Trio t(32, 640, 480);
        fx::PaintForLooking(t);
        t.Run(effect, kLookProgress);
        fx::SaveFrame(*t.target, "effect" + std::to_string(effect) + "_p" + std::to_string(kLookProgress));
    }
}
