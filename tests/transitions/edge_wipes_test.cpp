#include <gtest/gtest.h>

#include <string>

#include "graphics/blt_stretch.h"
#include "tests/transitions/coded_pictures.h"
#include "transitions/band_wipe_right_effect.h"

using fx::Trio;

namespace {

// Columns that show the new picture, as "a-b" ranges.
std::string NewRanges(const std::string& row) {
    std::string out;
    for (std::size_t x = 0; x < row.size();) {
        if (row[x] != 'n') {
            ++x;
            continue;
        }
        std::size_t e = x;
        while (e + 1 < row.size() && row[e + 1] == 'n') ++e;
        if (!out.empty()) out += ' ';
        out += std::to_string(x) + "-" + std::to_string(e);
        x = e + 1;
    }
    return out;
}

}  // namespace

TEST(BandWipeRight, HalfWayShowsTheLeadingPartOfEachBandAtEveryDepth) {
    for (int bpp : {15, 16, 24, 32}) {
        Trio t(bpp, 640, 6);
        t.Run(18, 128);
        const std::string row = t.Row(0);
        EXPECT_EQ(NewRanges(row), "0-220 224-248 256-277 288-305 320-334 352-362 384-391 416-419") << bpp;
        for (int y = 1; y < 6; ++y) EXPECT_EQ(t.Row(y), row) << bpp;
        // Each pixel comes from its own place.
        EXPECT_EQ(fx::Decode(*t.target, 100, 3), (fx::Source{fx::kNew, 100, 3}));
        EXPECT_EQ(fx::Decode(*t.target, 500, 5), (fx::Source{fx::kOld, bpp > 16 ? 500 : 500 & 255, 5}));
    }
}

TEST(BandWipeRight, ClampsTheProgressAndCountsColumnsFromTheClippedEdge) {
    Trio t(32, 64, 4);
    for (int p : {-40, 0}) {
        t.Run(18, p);
        EXPECT_EQ(t.Map(), std::string(64 * 4, 'o')) << p;
    }
    for (int p : {256, 1000}) {
        t.Run(18, p);
        EXPECT_EQ(t.Map(), std::string(64 * 4, 'n')) << p;
    }
    // Clipped to columns 20..63: W = 44, threshold (16 x 37) >> 8 = 2, so the
    // clipped area's own columns 0 and 1 are new.
    Trio c(32, 64, 4);
    c.Run(18, 16, c.All(), RECT{20, 0, 64, 4});
    EXPECT_EQ(c.Row(2), std::string(20, '.') + "nn" + std::string(42, 'o'));
    EXPECT_EQ(fx::Decode(*c.target, 21, 2), (fx::Source{fx::kNew, 21, 2}));
}

// The row is drawn band by band; every column still follows the per-column rule.
TEST(BandWipeRight, EveryProgressFollowsTheColumnRule) {
    for (int w : {640, 77}) {
        Trio t(16, w, 1);
        for (int p = 0; p <= 256; ++p) {
            t.Run(18, p);
            const int threshold = CBandWipeRightEffect::Threshold(w, p);
            std::string expected;
            for (int x = 0; x < w; ++x) expected += CBandWipeRightEffect::IsNew(x, threshold) ? 'n' : 'o';
            ASSERT_EQ(t.Row(0), expected) << w << " at " << p;
        }
    }
}

TEST(BandWipeRight, DrawsNothingForAKeyedOldPicture) {
    Trio t(32, 16, 4);
    t.oldImage->SetColorKey(0);
    t.Run(18, 128);
    EXPECT_EQ(t.Map(), std::string(16 * 4, '.'));
}

// Effects 19 to 28 on a 64 x 48 frame: sample points at a progress.
TEST(EdgeWipes, WorkedFrames) {
    struct Point {
        int x, y;
        fx::Source from;
    };
    struct Case {
        int effect, progress;
        Point points[4];
    };
    // The stretch samples of a 64 x 48 picture drawn at 32 x 24.
    const auto sx = CBltStretch::SampleOffsets(64, 32);
    const auto sy = CBltStretch::SampleOffsets(48, 24);
    auto o = [](int x, int y) { return fx::Source{fx::kOld, x, y}; };
    auto n = [](int x, int y) { return fx::Source{fx::kNew, x, y}; };
    const Case cases[] = {
        // Slide down: s = t = 12; rows 0..11 show the new picture's last 12 rows,
        // the old picture stays in place below them.
        {19, 64, {{5, 0, n(5, 36)}, {5, 11, n(5, 47)}, {5, 12, o(5, 12)}, {5, 47, o(5, 47)}}},
        // Slide right: s = t = 16.
        {20, 64, {{0, 3, n(48, 3)}, {15, 3, n(63, 3)}, {16, 3, o(16, 3)}, {63, 3, o(63, 3)}}},
        // Box in: insets 16 and 12, the old picture stays in place inside them.
        {21, 128, {{15, 20, n(15, 20)}, {16, 12, o(16, 12)}, {47, 35, o(47, 35)}, {48, 35, n(48, 35)}}},
        // Box out: the new picture in place inside the insets.
        {22, 128, {{15, 20, o(15, 20)}, {16, 12, n(16, 12)}, {47, 35, n(47, 35)}, {47, 36, o(47, 36)}}},
        // Zoom in: the whole new picture in 32 x 24 at (16, 12).
        {23, 128, {{17, 13, n(sx[1], sy[1])}, {47, 35, n(sx[31], sy[23])}, {15, 12, o(15, 12)}, {48, 36, o(48, 36)}}},
        // Zoom out: the whole old picture in 32 x 24 at (16, 12).
        {24, 128, {{17, 13, o(sx[1], sy[1])}, {47, 35, o(sx[31], sy[23])}, {15, 12, n(15, 12)}, {48, 36, n(48, 36)}}},
        // Wipes: 12 rows or 16 columns of the new picture, in place.
        {25, 64, {{9, 11, n(9, 11)}, {9, 12, o(9, 12)}, {0, 0, n(0, 0)}, {63, 47, o(63, 47)}}},
        {26, 64, {{9, 35, o(9, 35)}, {9, 36, n(9, 36)}, {0, 0, o(0, 0)}, {63, 47, n(63, 47)}}},
        {27, 64, {{15, 9, n(15, 9)}, {16, 9, o(16, 9)}, {0, 0, n(0, 0)}, {63, 47, o(63, 47)}}},
        {28, 64, {{47, 9, o(47, 9)}, {48, 9, n(48, 9)}, {0, 0, o(0, 0)}, {63, 47, n(63, 47)}}},
    };
    for (const Case& c : cases) {
        Trio t(32, 64, 48);
        t.Run(c.effect, c.progress);
        for (const Point& pt : c.points)
            EXPECT_EQ(fx::Decode(*t.target, pt.x, pt.y), pt.from)
                << "effect " << c.effect << " at (" << pt.x << ", " << pt.y << ")";
    }
}

TEST(EdgeWipes, StartOnTheOldPictureAndEndOnTheNewOne) {
    for (int effect = 18; effect <= 28; ++effect) {
        for (int bpp : {16, 32}) {
            Trio t(bpp, 64, 48);
            t.Run(effect, 0);
            EXPECT_EQ(t.Map(), std::string(64 * 48, 'o')) << effect << " at " << bpp;
            t.Run(effect, 256);
            EXPECT_EQ(t.Map(), std::string(64 * 48, 'n')) << effect << " at " << bpp;
        }
    }
}

TEST(EdgeWipes, OddSizesKeepTheCentrePixel) {
    // Box out at 0 already shows the new centre; box in at 256 still the old one.
    Trio out(32, 5, 3);
    out.Run(22, 0);
    EXPECT_EQ(out.Map(),
              "ooooo"
              "oonoo"
              "ooooo");
    Trio in(32, 5, 3);
    in.Run(21, 256);
    EXPECT_EQ(in.Map(),
              "nnnnn"
              "nnonn"
              "nnnnn");
}

TEST(EdgeWipes, SixteenAndThirtyTwoBitsGiveTheSameFrames) {
    for (int effect = 18; effect <= 28; ++effect) {
        for (int p : {37, 128, 201}) {
            Trio a(16, 48, 40), b(32, 48, 40), c(15, 48, 40);
            a.Run(effect, p);
            b.Run(effect, p);
            c.Run(effect, p);
            EXPECT_EQ(a.Map(), b.Map()) << effect << " at " << p;
            EXPECT_EQ(c.Map(), b.Map()) << effect << " at " << p;
        }
    }
}

// Rows are counted top-down on bottom-up pictures too: a wipe confined to the
// upper half moves within that half.
TEST(EdgeWipes, WorkOnTheCallersRowsOfABottomUpPicture) {
    Trio t(32, 16, 20);
    t.Run(26, 128, RECT{0, 0, 16, 10}, RECT{0, 0, 16, 20});  // wipe up: s = 5
    EXPECT_EQ(t.Column(3),
              "ooooo"
              "nnnnn" +
                  std::string(10, '.'));
    Trio s(32, 16, 20);
    s.Run(19, 128, RECT{0, 10, 16, 20}, RECT{0, 0, 16, 20});  // slide down in the lower half
    EXPECT_EQ(s.Column(3), std::string(10, '.') +
                               "nnnnn"
                               "ooooo");
    EXPECT_EQ(fx::Decode(*s.target, 3, 10), (fx::Source{fx::kNew, 3, 15}));
}

TEST(EdgeWipes, AnyProgressStaysInsideTheDestination) {
    for (int effect = 19; effect <= 28; ++effect) {
        for (int p : {-5000, -300, 300, 5000, INT32_MAX, INT32_MIN}) {
            Trio t(32, 24, 20);
            const RECT inner{4, 3, 20, 17};
            t.Run(effect, p, inner, inner);
            const std::string map = t.Map();
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 24; ++x)
                    if (x < 4 || x >= 20 || y < 3 || y >= 17) {
                        ASSERT_EQ(map[y * 24 + x], '.') << effect << " at " << p << ": " << x << ", " << y;
                    }
        }
    }
}

TEST(EdgeWipes, DrawAKeyedOldPictureThroughTheBlits) {
    Trio t(32, 16, 8);
    t.oldImage->SetColorKey(fx::Code(fx::kOld, 0, 0, 32) ^ 0xFFFFFF);  // a key no pixel has
    t.Run(27, 64);
    EXPECT_EQ(t.Row(2), std::string(4, 'n') + std::string(12, 'o'));
}

constexpr int kLookProgress = 100;

TEST(EdgeWipes, SaveHalfWayFrames) {
    for (int effect = 18; effect <= 28; ++effect) {
        Trio t(32, 640, 480);
        fx::PaintForLooking(t);
        t.Run(effect, kLookProgress);
        fx::SaveFrame(*t.target, "effect" + std::to_string(effect) + "_p" + std::to_string(kLookProgress));
    }
}
