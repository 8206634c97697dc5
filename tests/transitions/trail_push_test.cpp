/*
 * Tests effect 36 (push right) and effect 37 (push left) with trails. The begin listener creates
 * the effect singleton's 640×480 work image and arms a capture, and the first frame uses that
 * capture. Each later frame composes the pushed pictures and blends the previous result over them
 * to leave a fading trail. The end listener frees the work image, and without one a frame leaves
 * the target unchanged. RunFrames follows the scene manager's order: the begin listener first,
 * then rising progress.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/blend_tables.h"
#include "tests/transitions/coded_pictures.h"
#include "transitions/trail_push_left_effect.h"
#include "transitions/trail_push_right_effect.h"

using fx::Trio;

namespace {

class TrailPush : public testing::Test {
protected:
    // The blend tables are built before any effect frame runs.
    void SetUp() override { CBlendTables::BuildAll(); }
    // Both end listeners run so that a test failing midway does not leave a singleton's work image
    // valid for the next test.
    void TearDown() override {
        TransitionEndTable[36]();
        TransitionEndTable[37]();
    }
};

// Runs a transition's frames from 0 to last in steps, as the scene manager would.
void RunFrames(Trio& t, int effect, int last, int step) {
    TransitionBeginTable[effect]();
    // Progress runs 0, step, … up to and including last. For example, 256 in steps of 16 is 17
    // frames.
    for (int p = 0; p <= last; p += step) t.Run(effect, p);
}

}  // namespace

TEST_F(TrailPush, EasedOffsetsAndTrailOpacity) {
    CTrailPush push;
    push.Begin();
    // The expected values follow 640×((256−p)/256)², landing one under where the float result
    // truncates. For example, 64 gives 360 → 359 and 224 gives 10 → 9. Progress outside 0..255
    // clamps.
    const int offsets[][2] = {{-20, 639}, {0, 639}, {64, 359}, {128, 159}, {192, 39},
                              {224, 9},   {255, 0}, {256, 0},  {300, 0}};
    for (const auto& [p, v] : offsets) EXPECT_EQ(push.EasedOffset(640, p), v) << p;
    // Opacity holds at 160 up to 224 and then fits 160×(256−p)/32, so 240 gives 80 and 255 gives
    // 5.
    const int opacities[][2] = {{0, 160}, {223, 160}, {224, 160}, {240, 80}, {255, 5}, {256, 0}, {400, 0}};
    for (const auto& [p, a] : opacities) EXPECT_EQ(CTrailPush::TrailOpacity(p), a) << p;
}

TEST_F(TrailPush, TheListenersMakeAndFreeTheWorkImage) {
    CTrailPushRightEffect& effect = CTrailPushRightEffect::GetInstance();
    TransitionBeginTable[36]();
    // This is a reference into the singleton, so the same object can be checked after the end
    // listener runs.
    CDIBSurface& work = effect.GetWork();
    ASSERT_TRUE(work.IsValid());
    int w = 0, h = 0;
    work.GetSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // 2560 is 640 × 4 bytes: the work image starts with 32-bit rows.
    EXPECT_EQ(work.GetPitch(), 2560);
    EXPECT_TRUE(effect.IsCaptureArmed());
    Trio t(16, 64, 48);
    t.Run(36, 10);
    // The first frame takes the armed capture and disarms it.
    EXPECT_FALSE(effect.IsCaptureArmed());
    EXPECT_EQ(work.GetBpp(), 16);  // the rows are read as the target's pixels
    // The pitch stays that of the 32-bit allocation even though the rows now hold 16-bit pixels.
    EXPECT_EQ(work.GetPitch(), 2560);
    TransitionEndTable[36]();
    EXPECT_FALSE(work.IsValid());
}

// The first frame: the old picture moved by one column, one column of the new
// picture, and the old picture blended over it at 160.
TEST_F(TrailPush, TheFirstFrameBlendsTheOldPictureOverTheFirstComposition) {
    const DWORD a = 0xC08040, b = 0x2060E0;
    // Per channel this is comp + ((prev − comp) × 160 >> 8). For example, comp 0x20 and prev 0xC0
    // give 32 + 100 = 132.
    auto mix = [](DWORD comp, DWORD prev) {
        DWORD out = 0;
        for (int shift : {0, 8, 16}) {
            const int d = (comp >> shift) & 255, s = (prev >> shift) & 255;
            out |= static_cast<DWORD>(d + (((s - d) * 160) >> 8)) << shift;
        }
        return out;
    };
    for (int effect : {36, 37}) {
        Trio t(32, 640, 480);
        kit::PutAll(*t.oldImage, a);
        kit::PutAll(*t.newImage, b);
        TransitionBeginTable[effect]();
        t.Run(effect, 0);
        const int edge = effect == 36 ? 0 : 639;  // where the new picture's column enters
        for (int y : {0, 240, 479}) {
            EXPECT_EQ(kit::Get(*t.target, edge, y) & 0xFFFFFF, mix(b, a)) << effect;
            // Here the composition is the old picture moved by one column, which is still colour
            // a, so blending a over it leaves a unchanged.
            EXPECT_EQ(kit::Get(*t.target, 639 - edge, y) & 0xFFFFFF, a) << effect;
            EXPECT_EQ(kit::Get(*t.target, 320, y) & 0xFFFFFF, a) << effect;
        }
        TransitionEndTable[effect]();
    }
}

TEST_F(TrailPush, TheLastFrameIsTheNewPictureAtEveryDepth) {
    for (int effect : {36, 37}) {
        for (int bpp : {15, 16, 24, 32}) {
            Trio t(bpp, 64, 48);
            RunFrames(t, effect, 256, 16);
            for (int y : {0, 20, 47})
                for (int x : {0, 31, 63}) EXPECT_EQ(fx::Decode(*t.target, x, y), fx::Decode(*t.newImage, x, y)) << bpp;
            TransitionEndTable[effect]();
        }
    }
}

TEST_F(TrailPush, MidwayTheMovingEdgeLeavesATrail) {
    const DWORD a = 0xC08040, b = 0x2060E0;
    // Within a few steps: a trail fades by 160/256 a frame.
    auto near = [](DWORD p, DWORD q) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255);
            if (d < -6 || d > 6) return false;
        }
        return true;
    };
    Trio t(32, 64, 48);
    kit::PutAll(*t.oldImage, a);
    kit::PutAll(*t.newImage, b);
    RunFrames(t, 36, 128, 16);
    // v = trunc(2000^2 x (64 / 4000^2 as a float)) = 15: the new picture fills
    // columns 0..48, the old one 49..63.
    EXPECT_EQ(CTrailPushRightEffect::GetInstance().EasedOffset(64, 128), 15);
    // Column 0 can keep a faint trail, so it is only checked to be near b.
    EXPECT_TRUE(near(kit::Get(*t.target, 0, 10), b));
    EXPECT_EQ(kit::Get(*t.target, 63, 10) & 0xFFFFFF, a);
    int trail = 0;
    for (int x = 0; x < 64; ++x) {
        const DWORD p = kit::Get(*t.target, x, 10) & 0xFFFFFF;
        // A pixel near neither picture's colour belongs to a trail.
        trail += !near(p, a) && !near(p, b);
    }
    EXPECT_GT(trail, 0);
}

TEST_F(TrailPush, WithoutAWorkImageTheTargetIsLeftAlone) {
    // The end listener runs first, so no work image exists for the frame.
    TransitionEndTable[36]();
    Trio t(32, 64, 48);
    t.Run(36, 100);
    EXPECT_EQ(t.Map(), std::string(64 * 48, '.'));
}

TEST_F(TrailPush, SaveFrames) {
    for (int effect : {36, 37}) {
        Trio t(32, 640, 480);
        fx::PaintForLooking(t);
        RunFrames(t, effect, 96, 8);
        fx::SaveFrame(*t.target, "effect" + std::to_string(effect) + "_p96");
        TransitionEndTable[effect]();
    }
}
