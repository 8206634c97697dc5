/*
 * Exercises CSpritePart's frame timing, animation selection and alpha hit testing, the name and
 * frame tables of CCharacterSpritePart and CCharacterPosePart, and the shared CSpriteImageCache.
 * Tests that load pictures run inside a CGameRunner after one frame. The hit test first writes its
 * own strip and mask into the runner's folder so that AddAnimation can find them. Timing is
 * measured by calling Update and watching GetFrame. The cache test counts entries and live parts
 * as parts are created and destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/sprite_part.h"
#include "graphics/surface_base.h"
#include "tests/support/game_runner.h"

namespace {

// These write little-endian values, the byte order of BMP header fields.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A 24-bit bottom-up BMP assembled byte by byte: every pixel one grey.
std::string HandMadeBmp(int w, int h) {
    // Each BMP row is padded to a multiple of four bytes. Width 8 gives 24 bytes with no padding,
    // while width 5 would give 15 bytes rounded up to 16.
    const int row = (w * 3 + 3) / 4 * 4;
    std::string s = "BM";
    // The fields are the file size, a reserved word and the pixel offset 54, which is the 14-byte
    // file header plus the 40-byte info header. Then come the info header's size, the width and a
    // positive height; a positive height makes the rows run bottom-up.
    Put32(s, static_cast<std::uint32_t>(54 + row * h));
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));
    // One plane and 24 bits per pixel, then six zero fields: compression, image size, both
    // resolutions and both colour counts.
    Put16(s, 1);
    Put16(s, 24);
    for (int i = 0; i < 6; ++i) Put32(s, 0);
    for (int y = 0; y < h; ++y) {
        // Each pixel is three 0x80 bytes, and each row's padding follows its pixels.
        for (int x = 0; x < w; ++x) s += std::string(3, '\x80');
        s += std::string(static_cast<std::size_t>(row - w * 3), '\0');
    }
    return s;
}

// A strip of two 4 x 4 cells with its mask (top row first): cell 0 has 255 at
// (1, 1) and 254 at (2, 1); cell 1 has 255 at (0, 0); the rest is clear.
void WriteHitStrip(CGameRunner& r) {
    r.Folder().WriteFile("obj/t_hit.bmp", HandMadeBmp(8, 4));
    // The mask holds one byte per pixel across the whole 8 x 4 strip, indexed y * 8 + x, so byte 4
    // is cell 1's pixel (0, 0).
    std::string mask(8 * 4, '\0');
    mask[1 * 8 + 1] = '\xFF';
    mask[1 * 8 + 2] = '\xFE';
    mask[0 * 8 + 4] = '\xFF';
    r.Folder().WriteFile("obj/t_hit.alp", mask);
}

// Updates until the frame changes; the number of updates taken.
int UpdatesToNextFrame(CSpritePart& part, int limit = 40) {
    // Returns -1 when the frame has not changed after limit updates.
    const int frame = part.GetFrame();
    for (int i = 1; i <= limit; ++i) {
        part.Update();
        if (part.GetFrame() != frame) return i;
    }
    return -1;
}

}  // namespace

TEST(SpritePart, FrameSpeedTable) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        struct Case {
            int speed;
            int period;  // updates per frame, -1 never
        };
        // Speeds 11 and 30 both change the frame on every update. Speed 10 takes 2 updates per
        // frame, 5 takes 3, 2 takes 6 and 1 takes 11, and speed 0 never moves.
        for (const Case c : {Case{11, 1}, Case{30, 1}, Case{10, 2}, Case{5, 3}, Case{2, 6}, Case{1, 11}, Case{0, -1}}) {
            CSpritePart part;
            part.AddAnimation(CCharacterSpritePart::AnimationName(0, 0), 6);
            part.SetSpeed(c.speed);
            if (c.period < 0) {
                EXPECT_EQ(UpdatesToNextFrame(part), -1) << c.speed;
                EXPECT_EQ(part.GetFrame(), 0);
                continue;
            }
            UpdatesToNextFrame(part);  // the first step counts from tick 1
            EXPECT_EQ(UpdatesToNextFrame(part), c.period) << c.speed;
            EXPECT_EQ(UpdatesToNextFrame(part), c.period) << c.speed;
        }
        // The frame wraps after the strip's last cell.
        CSpritePart part;
        part.AddAnimation(CCharacterSpritePart::AnimationName(0, 0), 6);
        part.SetSpeed(11);
        // At one frame per update, six updates pass through frames 1 to 5 and then wrap the
        // six-cell strip back to 0.
        for (int i = 0; i < 6; ++i) part.Update();
        EXPECT_EQ(part.GetFrame(), 0);
    });
}

TEST(SpritePart, TheFirstAnimationShowsWithoutBeingSelected) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CSpritePart part;
        // A part with no animation has nothing to show. The first animation added becomes current
        // while GetSelected stays -1; it starts at frame 0, tick 1, with that strip's 32 x 40
        // cells.
        EXPECT_FALSE(part.HasCurrent());
        part.AddAnimation(CCharacterSpritePart::AnimationName(1, 0), 6);
        part.AddAnimation(CCharacterSpritePart::AnimationName(1, 1), 6);
        EXPECT_TRUE(part.HasCurrent());
        EXPECT_EQ(part.GetSelected(), -1);
        EXPECT_EQ(part.GetFrame(), 0);
        EXPECT_EQ(part.GetTick(), 1);
        int w = 0, h = 0;
        part.GetCellSize(w, h);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 40);

        part.SetSpeed(11);
        part.Update();
        part.Update();
        // Two updates at speed 11 reach frame 2, which the selection below resets.
        EXPECT_EQ(part.GetFrame(), 2);
        // Selecting 0 restarts it, as it was never selected...
        part.SetAnimation(0);
        EXPECT_EQ(part.GetSelected(), 0);
        EXPECT_EQ(part.GetFrame(), 0);
        EXPECT_EQ(part.GetTick(), 1);
        // ... and selecting it again keeps it running.
        part.Update();
        part.SetAnimation(0);
        EXPECT_EQ(part.GetFrame(), 1);

        // A number beyond the list hides the part and keeps the selection.
        part.SetAnimation(2);
        EXPECT_FALSE(part.HasCurrent());
        EXPECT_EQ(part.GetSelected(), 0);

        // ClearFrames keeps the selection too.
        part.SetPosition(5, 6);
        part.ClearFrames();
        EXPECT_EQ(part.GetAnimationCount(), 0);
        EXPECT_EQ(part.GetSelected(), 0);
        EXPECT_TRUE(part.IsAtStart());
        int x = -1, y = -1;
        part.GetPosition(x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    });
}

TEST(SpritePart, OnlyFullyOpaquePixelsOfTheShownCellHit) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        WriteHitStrip(r);
        CSpritePart part;
        // Two frames over an 8-pixel strip give 4-pixel cells. The position shifts screen points
        // onto the shown cell, so (11, 21) reads mask byte 1 * 8 + 1.
        part.AddAnimation("obj\\t_hit.bmp", 2);
        part.SetPosition(10, 20);
        EXPECT_TRUE(part.HitTest(11, 21));   // 255
        EXPECT_FALSE(part.HitTest(12, 21));  // 254
        EXPECT_FALSE(part.HitTest(10, 20));  // clear
        EXPECT_FALSE(part.HitTest(14, 20));  // beyond the cell (cell 1's opaque pixel)
        EXPECT_FALSE(part.HitTest(9, 21));
        // The next cell reads its own columns.
        part.SetSpeed(11);
        // One update at speed 11 shows cell 1, whose pixels start at column 4 of the strip and
        // mask.
        part.Update();
        ASSERT_EQ(part.GetFrame(), 1);
        EXPECT_TRUE(part.HitTest(10, 20));
        EXPECT_FALSE(part.HitTest(11, 21));

        // On the screen's edges or outside it nothing hits, opaque or not.
        struct Place {
            int x, y;
        };
        // Each place puts cell 1's opaque pixel exactly on the tested point, so only where that
        // point lies on the screen decides the result. An x or y of 0, an x of 640, a y of 480 or
        // a negative x all miss, while (1, 1) hits.
        for (const Place p : {Place{0, 20}, Place{10, 0}, Place{640, 20}, Place{10, 480}, Place{-3, 20}}) {
            part.SetPosition(p.x, p.y);
            EXPECT_FALSE(part.HitTest(p.x, p.y)) << p.x << "," << p.y;
        }
        part.SetPosition(1, 1);
        EXPECT_TRUE(part.HitTest(1, 1));
    });
}

TEST(SpritePart, CharacterTablesAndTheNoneEntry) {
    // Character 4 takes its strips from folder 011, while PoseName(4) names folder 014. The pair
    // (2, 17) is the "none" entry, and character 5 gets an empty name.
    EXPECT_EQ(CCharacterSpritePart::AnimationName(0, 0), "obj\\y_010_000.bmp");
    EXPECT_EQ(CCharacterSpritePart::AnimationName(3, 18), "obj\\y_013_018.bmp");
    EXPECT_EQ(CCharacterSpritePart::AnimationName(4, 5), "obj\\y_011_005.bmp");
    EXPECT_EQ(CCharacterSpritePart::AnimationName(2, 17), "none");
    EXPECT_EQ(CCharacterSpritePart::AnimationName(5, 0), "");
    // AnimationFrames is looked up by animation number: 19 frames for 15 and 14 for 18.
    EXPECT_EQ(CCharacterSpritePart::AnimationFrames(15), 19);
    EXPECT_EQ(CCharacterSpritePart::AnimationFrames(18), 14);
    EXPECT_EQ(CCharacterPosePart::PoseName(4), "obj\\y_014_017.bmp");

    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CCharacterSpritePart part;
        // Character 2 loads 19 animations, and its animation 17 is "none". It is current, yet no
        // point across a 32-pixel width hits it, while animation 0 hits at (116, 120).
        part.LoadCharacterAnimations(2);
        EXPECT_EQ(part.GetPart().GetAnimationCount(), 19);
        part.SetPosition(100, 100);
        part.GetPart().SetAnimation(17);
        EXPECT_TRUE(part.GetPart().HasCurrent());
        for (int x = 100; x < 132; x += 4) EXPECT_FALSE(part.GetPart().HitTest(x, 120));
        part.GetPart().SetAnimation(0);
        EXPECT_TRUE(part.GetPart().HitTest(116, 120));

        // A character past the table leaves the part with no animations.
        part.LoadCharacterAnimations(7);
        EXPECT_EQ(part.GetPart().GetAnimationCount(), 0);
        CCharacterPosePart pose;
        // A pose part loads a single animation: character 3's strip 017, with 15 frames.
        pose.LoadCharacterAnimations(3);
        ASSERT_EQ(pose.GetPart().GetAnimationCount(), 1);
        EXPECT_EQ(pose.GetPart().GetAnimation(0)->name, "obj\\y_013_017.bmp");
        EXPECT_EQ(pose.GetPart().GetAnimation(0)->frames, 15);
    });
}

TEST(SpritePart, TheCacheLoadsEachStripOnceAndEmptiesWithTheLastPart) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        // The cache must start empty for the counts below to hold.
        ASSERT_EQ(CSpriteImageCache::GetLivePartCount(), 0);
        std::vector<std::unique_ptr<CCharacterSpritePart>> parts;
        for (int c = 0; c < 5; ++c) {
            parts.push_back(std::make_unique<CCharacterSpritePart>());
            parts.back()->LoadCharacterAnimations(c);
        }
        // Characters 0 to 3 have 18 strips each, the fifth shares the second's,
        // and "none" is one entry.
        EXPECT_EQ(CSpriteImageCache::GetEntryCount(), 4u * 18u + 1u);
        // Find returns the cached surface, and Acquire returns the same pointer for a name that is
        // already loaded.
        CSurfaceBase* first = CSpriteImageCache::Find("obj\\y_011_000.bmp");
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsValid());
        EXPECT_EQ(CSpriteImageCache::Acquire("obj\\y_011_000.bmp"), first);
        EXPECT_EQ(CSpriteImageCache::Find("obj\\Y_011_000.bmp"), nullptr);  // whole names, exactly

        // Destroying four of the five parts keeps every entry while one part still lives.
        // Destroying the last part empties the cache.
        parts.resize(1);
        EXPECT_EQ(CSpriteImageCache::GetEntryCount(), 4u * 18u + 1u);
        EXPECT_EQ(CSpriteImageCache::GetLivePartCount(), 1);
        parts.clear();
        EXPECT_EQ(CSpriteImageCache::GetEntryCount(), 0u);
        EXPECT_EQ(CSpriteImageCache::GetLivePartCount(), 0);
    });
}
