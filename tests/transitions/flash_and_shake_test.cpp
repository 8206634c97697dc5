/*
 * Tests the white flash (effect 31) and the four shakes (32 to 35) on fx::Trio pictures that
 * fx::Decode maps back to a picture and place. The shake tests check the shift functions against a
 * table, then that each frame is the new picture moved over black, alike at 16 and 32 bits and
 * kept inside its destination.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/transitions/coded_pictures.h"
#include "transitions/shake_effect.h"

using fx::Trio;

TEST(WhiteFlash, IsWhiteAtEveryProgressOverTheWholeTarget) {
    for (int bpp : {15, 16, 24, 32}) {
        for (int p : {0, 128, 256}) {
            Trio t(bpp, 20, 10);
            t.Run(31, p);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x) {
                    // Only the low three bytes are compared, so a 32-bit pixel's top byte is
                    // ignored; the expected value is white as this depth encodes it.
                    ASSERT_EQ(kit::Get(*t.target, x, y) & 0xFFFFFF, ColorToPixel(RGB(255, 255, 255), bpp)) << bpp;
                }
        }
        // A smaller destination under a clip still whitens every pixel.
        Trio c(bpp, 20, 10);
        c.Run(31, 50, RECT{2, 1, 12, 9}, RECT{5, 2, 15, 8});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(kit::Get(*c.target, x, y) & 0xFFFFFF, ColorToPixel(RGB(255, 255, 255), bpp))
                    << bpp << " " << x << "," << y;
            }
        // Nothing is drawn when the clip leaves nothing of the destination.
        Trio n(bpp, 20, 10);
        // The clip {30, 0, 40, 10} lies wholly right of the 20-pixel-wide area, so (3, 3) must
        // keep what the fixture put there and not be white.
        n.Run(31, 50, c.All(), RECT{30, 0, 40, 10});
        EXPECT_EQ(fx::Which(*n.target, 3, 3), '.');
        EXPECT_NE(kit::Get(*n.target, 3, 3) & 0xFFFFFF, ColorToPixel(RGB(255, 255, 255), bpp));
    }
}

TEST(Shakes, Displacements) {
    struct Case {
        int progress, wave30, wave20, jitter;
    };
    // The waves repeat every 128 steps, peaking at 32 and 160 and bottoming at 96 and 224; in
    // between, 8 gives 11 for 30 and 7 for 20. The jitter is 3 for 0 to 7, -3 for 8 to 15, 3 at
    // 16; progress outside 0 to 256 gives no wave and 3.
    const Case cases[] = {
        {0, 0, 0, 3},     {32, 30, 20, 3},  {64, 0, 0, 3},      {96, -30, -20, 3}, {128, 0, 0, 3},
        {160, 30, 20, 3}, {192, 0, 0, 3},   {224, -30, -20, 3}, {256, 0, 0, 3},    {7, 10, 6, 3},
        {8, 11, 7, -3},   {15, 20, 13, -3}, {16, 21, 14, 3},    {-50, 0, 0, 3},    {400, 0, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaveShift(30.0, c.progress), c.wave30) << c.progress;
        EXPECT_EQ(WaveShift(20.0, c.progress), c.wave20) << c.progress;
        EXPECT_EQ(JitterShift(c.progress), c.jitter) << c.progress;
    }
}

// The new picture moved by d along one axis, the uncovered strip black.
TEST(Shakes, ShowTheNewPictureMovedOverABlackStrip) {
    struct Case {
        int effect, progress;
        int dx, dy;  // where the picture moves (a negative d of the text moves right or down)
    };
    // Each d is the negated shift of the table above: effect 32 at 32 shifts by 30 and moves the
    // picture left, so target x shows new x + 30 and columns 34 to 63 are black.
    const Case cases[] = {
        {32, 32, -30, 0}, {32, 96, 30, 0}, {33, 32, 0, -20}, {33, 224, 0, 20},
        {34, 0, -3, 0},   {34, 8, 3, 0},   {35, 256, 0, -3}, {35, 12, 0, 3},
    };
    for (const Case& c : cases) {
        Trio t(32, 64, 48);
        t.Run(c.effect, c.progress);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const int sx = x - c.dx, sy = y - c.dy;
                const bool covered = sx >= 0 && sx < 64 && sy >= 0 && sy < 48;
                const fx::Source expected = covered ? fx::Source{fx::kNew, sx, sy} : fx::Source{};
                ASSERT_EQ(fx::Decode(*t.target, x, y), expected)
                    << c.effect << " at " << c.progress << ": " << x << ", " << y;
                if (!covered) {
                    ASSERT_EQ(kit::Get(*t.target, x, y) & 0xFFFFFF, 0u) << c.effect << ": " << x << ", " << y;
                }
            }
    }
}

// Map's results are compared rather than raw bytes, since pixels differ in size between the two
// depths.
TEST(Shakes, SixteenAndThirtyTwoBitsGiveTheSameFrames) {
    for (int effect = 32; effect <= 35; ++effect) {
        for (int p : {20, 100, 250}) {
            Trio a(16, 64, 48), b(32, 64, 48);
            a.Run(effect, p);
            b.Run(effect, p);
            EXPECT_EQ(a.Map(), b.Map()) << effect << " at " << p;
        }
    }
}

// A shift larger than the destination paints nothing beside it.
TEST(Shakes, TheStripStaysInsideANarrowDestination) {
    for (int effect : {32, 33}) {
        Trio t(32, 40, 40);
        const RECT narrow{15, 15, 25, 25};
        t.Run(effect, 32, narrow, narrow);  // d = 30 or 20, wider than 10
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (x < 15 || x >= 25 || y < 15 || y >= 25) {
                    ASSERT_EQ(kit::Get(*t.target, x, y), 0x0A0Au) << x << ", " << y;
                }
        // Shifts of 30 and 20 both exceed the 10-pixel width, so the whole destination is
        // uncovered and its middle must be black.
        EXPECT_EQ(kit::Get(*t.target, 20, 20) & 0xFFFFFF, 0u);
    }
}

constexpr int kLookProgress = 40;

TEST(Shakes, SaveFrames) {
    for (int effect = 31; effect <= 35; ++effect) {
        Trio t(32, 640, 480);
        fx::PaintForLooking(t);
        t.Run(effect, kLookProgress);
        // Nothing is checked beyond the save; the files, named like effect32_p40, are for looking
        // at.
        fx::SaveFrame(*t.target, "effect" + std::to_string(effect) + "_p" + std::to_string(kLookProgress));
    }
}
