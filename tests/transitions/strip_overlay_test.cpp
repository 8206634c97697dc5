#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/change_display.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tests/transitions/coded_pictures.h"
#include "tools/datagen/bmp_writer.h"
#include "transitions/strip_overlay_effect.h"

using fx::Trio;

namespace {

constexpr int kFrameW = 60, kFrameH = 40;
// Each frame is a box of its own colour (inset by 10 and 5) on the key green.
constexpr DWORD kBoxColours[3] = {0xFF0000, 0xFFFF00, 0xFF00FF};

void WriteStrip(CTempFolder& folder) {
    CPicture picture = CPicture::Make(3 * kFrameW, kFrameH, 24);
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < 3 * kFrameW; ++x) {
            const int fx = x % kFrameW;
            const bool box = fx >= 10 && fx < kFrameW - 10 && y >= 5 && y < kFrameH - 5;
            picture.Set(x, y, box ? kBoxColours[x / kFrameW] : 0x00FF00);
        }
    const Bytes bytes = CBmpWriter::Build(picture);
    folder.WriteFile("obj/b_000_002.bmp", std::string(bytes.begin(), bytes.end()));
}

class StripOverlay : public testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessDisplay();
        Headless().SetDesktopDepth(32);
    }
    void TearDown() override { TransitionEndTable[38](); }

    // Runs body with a display, so that the strip's picture can be loaded.
    template <class F>
    void WithDisplay(F body) {
        CTestApp app([&](CTestApp&) {
            CChangeDisplayDDraw changer;
            body();
            TransitionEndTable[38]();  // the strip's surface goes before the display
        });
        app.Run();
    }

    // The frame of effect 16 alone, for comparison.
    static std::uint64_t BandWipeAlone(int progress, RECT clip = RECT{0, 0, 640, 480}) {
        Trio ref(32, 640, 480);
        ref.Run(16, progress, ref.All(), clip);
        return pictures::HashAll(*ref.target);
    }

    CTempFolder m_Folder;
};

}  // namespace

TEST(StripImage, FramesAdvanceAfterTheDelayAndWrap) {
    CStripImage strip("missing.bmp", 3, 5, 0, 0, 640, 480);
    EXPECT_FALSE(strip.HasImage());
    const RECT none = strip.GetFrameRect();
    EXPECT_EQ(none.right - none.left, 0);
    strip.Rewind();
    std::string frames;
    for (int i = 0; i < 16; ++i) {
        strip.Advance();
        frames += static_cast<char>('0' + strip.GetFrame());
    }
    EXPECT_EQ(frames, "0000111112222200");
    strip.Rewind();
    EXPECT_EQ(strip.GetFrame(), 0);
    EXPECT_EQ(strip.GetTick(), 0);
}

TEST_F(StripOverlay, TheStripCrossesOverTheBandWipe) {
    WriteStrip(m_Folder);
    WithDisplay([&] {
        TransitionBeginTable[38]();
        CStripImage* strip = CStripOverlayEffect::GetInstance().GetStrip();
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(strip->HasImage());
        const RECT frame = strip->GetFrameRect();
        EXPECT_EQ(frame.right, kFrameW);
        EXPECT_EQ(frame.bottom, kFrameH);

        Trio t(32, 640, 480);
        t.Run(38, 128);  // x = ((976 x 128) >> 8) - 336 = 152
        EXPECT_EQ(CStripOverlayEffect::StripX(128), 152);
        EXPECT_EQ(pictures::GetRgb(*t.target, 152 + 10, 300 + 5), kBoxColours[0]);
        EXPECT_EQ(pictures::GetRgb(*t.target, 152 + 49, 300 + 34), kBoxColours[0]);
        // The key shows the band wipe; outside the strip it is effect 16 alone.
        Trio ref(32, 640, 480);
        ref.Run(16, 128);
        EXPECT_EQ(fx::Decode(*t.target, 152 + 9, 300 + 5), fx::Decode(*ref.target, 152 + 9, 300 + 5));
        EXPECT_EQ(pictures::HashRegion(*t.target, RECT{0, 0, 640, 300}),
                  pictures::HashRegion(*ref.target, RECT{0, 0, 640, 300}));
        EXPECT_EQ(pictures::HashRegion(*t.target, RECT{0, 340, 640, 480}),
                  pictures::HashRegion(*ref.target, RECT{0, 340, 640, 480}));

        // The first and last frames show only the band wipe.
        for (int p : {0, 256}) {
            Trio e(32, 640, 480);
            e.Run(38, p);
            EXPECT_EQ(pictures::HashAll(*e.target), BandWipeAlone(p)) << p;
        }
    });
}

TEST_F(StripOverlay, TheAnimationChangesEveryFiveEffectFrames) {
    WriteStrip(m_Folder);
    WithDisplay([&] {
        TransitionBeginTable[38]();
        Trio t(32, 640, 480);
        std::vector<DWORD> colours;
        for (int i = 0; i < 10; ++i) {
            t.Run(38, 100);
            colours.push_back(pictures::GetRgb(*t.target, CStripOverlayEffect::StripX(100) + 30, 300 + 20));
        }
        const std::vector<DWORD> expected = {kBoxColours[0], kBoxColours[0], kBoxColours[0], kBoxColours[0],
                                             kBoxColours[1], kBoxColours[1], kBoxColours[1], kBoxColours[1],
                                             kBoxColours[1], kBoxColours[2]};
        EXPECT_EQ(colours, expected);
        // A new transition starts a fresh strip at frame 0.
        TransitionBeginTable[38]();
        EXPECT_EQ(CStripOverlayEffect::GetInstance().GetStrip()->GetFrame(), 0);
        t.Run(38, 100);
        EXPECT_EQ(pictures::GetRgb(*t.target, CStripOverlayEffect::StripX(100) + 30, 300 + 20), kBoxColours[0]);
    });
}

// The strip has its own place and area on the screen: a transition confined by
// its destination or clip still shows the whole strip, and a target smaller than
// the screen cuts it at its own edges.
TEST_F(StripOverlay, AConfinedTransitionStillShowsTheWholeStrip) {
    WriteStrip(m_Folder);
    WithDisplay([&] {
        TransitionBeginTable[38]();
        Trio t(32, 640, 480);
        t.Run(38, 128, RECT{0, 0, 400, 480}, RECT{0, 0, 170, 320});
        // The box of frame 0 spans columns 162..201 and rows 305..334.
        for (auto [x, y] : {std::pair{165, 310}, std::pair{175, 310}, std::pair{165, 325}, std::pair{201, 334}})
            EXPECT_EQ(pictures::GetRgb(*t.target, x, y), kBoxColours[0]) << x << "," << y;
        // Outside the clip the band wipe drew nothing.
        EXPECT_EQ(fx::Which(*t.target, 300, 100), '.');

        Trio small(32, 180, 310);
        small.Run(38, 128);
        EXPECT_EQ(pictures::GetRgb(*small.target, 165, 305), kBoxColours[0]);
        EXPECT_EQ(pictures::GetRgb(*small.target, 179, 309), kBoxColours[0]);
    });
}

TEST_F(StripOverlay, WithoutAPictureOrAStripItIsTheBandWipeAlone) {
    WithDisplay([&] {
        TransitionBeginTable[38]();  // no "obj\b_000_002.bmp" here
        ASSERT_NE(CStripOverlayEffect::GetInstance().GetStrip(), nullptr);
        EXPECT_FALSE(CStripOverlayEffect::GetInstance().GetStrip()->HasImage());
        Trio t(32, 640, 480);
        t.Run(38, 128);
        EXPECT_EQ(pictures::HashAll(*t.target), BandWipeAlone(128));
        TransitionEndTable[38]();
        EXPECT_EQ(CStripOverlayEffect::GetInstance().GetStrip(), nullptr);
        Trio u(32, 640, 480);
        u.Run(38, 128);
        EXPECT_EQ(pictures::HashAll(*u.target), BandWipeAlone(128));
    });
}

TEST_F(StripOverlay, SaveFrame) {
    WriteStrip(m_Folder);
    WithDisplay([&] {
        TransitionBeginTable[38]();
        Trio t(32, 640, 480);
        fx::PaintForLooking(t);
        t.Run(38, 128);
        fx::SaveFrame(*t.target, "effect38_p128");
    });
}
