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

// The margin the front runs past a row, in bytes: 200 pixels at every depth.
int MarginBytes(int bytesPerPixel) {
    switch (bytesPerPixel) {
        case 2:
            return 400;
        case 3:
            return 600;
        default:
            return 800;
    }
}

// The pixels x = 0, b, 2b, .. of a w-pixel row that lie before a front in bytes.
int PixelsBefore(long long front, int b, int w) {
    return front <= 0 ? 0 : static_cast<int>(std::min<long long>(w, (front + b - 1) / b));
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
        const long long threshold = (640LL * b + MarginBytes(b)) * 128 >> 8;
        for (int y : {0, 1, 100, 239, 479}) {
            // The row's memory index: the pictures are bottom-up.
            const int memoryRow = kit::MemoryRow(*t.target, y);
            const int expected = PixelsBefore(threshold - offsets.At(memoryRow), b, 640);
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

// At 24 and 32 bits the margin (600 or 800 bytes) reaches past the largest
// delay (599), so both wipes start on the old picture and end on the new one.
// At 15 and 16 bits it is 400 bytes: a row delayed by off > 400 bytes keeps its
// last (off - 400) / 2 pixels old at the end of effect 29 and shows them new
// at the start of effect 30; every 16-bit frame between moves by the same
// margin.
TEST(RaggedWipe, TheMarginIsTwoHundredPixelsAtEveryDepth) {
    CRaggedWipeRightEffect::GetInstance().GetRowOffsets().Fill(2929);
    CRaggedWipeLeftEffect::GetInstance().GetRowOffsets().Fill(3030);
    for (int effect : {29, 30}) {
        const auto& offsets = effect == 29 ? CRaggedWipeRightEffect::GetInstance().GetRowOffsets()
                                           : CRaggedWipeLeftEffect::GetInstance().GetRowOffsets();
        for (int bpp : {15, 16, 24, 32}) {
            const int b = BytesPerPixel(bpp), rowBytes = 640 * b;
            Trio t(bpp, 640, 480);
            int unfinished = 0;
            for (int p : {-10, 0, 77, 200, 256, 999}) {
                t.Run(effect, p);
                const int q = p < 0 ? 0 : p > 256 ? 256 : p;
                const long long threshold =
                    static_cast<long long>(rowBytes + MarginBytes(b)) * (effect == 29 ? q : 256 - q) >> 8;
                for (int y = 0; y < 480; ++y) {
                    const int off = offsets.At(kit::MemoryRow(*t.target, y));
                    const int lead = PixelsBefore(threshold - off, b, 640);
                    const std::string expected = effect == 29
                                                     ? std::string(lead, 'n') + std::string(640 - lead, 'o')
                                                     : std::string(lead, 'o') + std::string(640 - lead, 'n');
                    ASSERT_EQ(t.Row(y), expected) << effect << " at " << bpp << " p=" << p << " row " << y;
                    // The ends, by the rule above.
                    const int tail = b == 2 && off > 400 ? (off - 400) / 2 : 0;
                    if ((q == 0 && effect == 30) || (q == 256 && effect == 29)) {
                        ASSERT_EQ(640 - lead, tail) << y;
                    }
                    if ((q == 0 && effect == 29) || (q == 256 && effect == 30)) {
                        ASSERT_EQ(lead, 0) << y;
                    }
                    unfinished += (effect == 29 ? q == 256 : q == 0) && tail > 0;
                }
            }
            // Some rows are left unfinished at 15/16 bits, none at 24 and 32.
            if (b == 2)
                EXPECT_GT(unfinished, 50) << effect << " at " << bpp;
            else
                EXPECT_EQ(unfinished, 0) << effect << " at " << bpp;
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
