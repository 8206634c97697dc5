// The title screen: the wrapping strips, the figure's cells, the intro and its
// skip, the exit, and the finished title as a player sees it.
#include <gtest/gtest.h>

#include "game/screen_ids.h"
#include "graphics/dib_surface.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "screens/title_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

// The scenes in these tests draw onto the back buffer of the game's screen.
CSurfaceBase* BackBuffer(CGameRunner& r) { return r.Game().GetScreen()->GetBackBuffer(); }

int Requested(CGameRunner& r) {
    // Returns 0 while no scene switch is pending, and the id of the next scene once the switcher
    // is set to switch.
    return r.Switcher().GetChangeState() == CSceneSwitcher::kSwitch ? r.Switcher().GetNextId() : 0;
}

// A strip picture whose every column has its own colour (never the key).
void WriteColumns(CGameRunner& r, const std::string& name, int width, int height) {
    // The low byte is always 0x40, and x & 31 and (x >> 5) & 63 together give every column below
    // 2048 its own colour, which covers the widths used here up to 1000.
    CPicture p = CPicture::Make(width, height, 24);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            p.Set(x, y, (static_cast<std::uint32_t>(x & 31) << 19) | (static_cast<std::uint32_t>((x >> 5) & 63) << 10) | 0x40);
    demo::WriteDataFile(r.Folder().GetPath(), name, CBmpWriter::Build(p));
}

}  // namespace

TEST(ScrollStrip, ColumnXShowsPictureColumnXPlusOffsetModuloWidthMinusOne) {
    struct Case {
        int width, speed, steps, mode;
    };
    // Each case gives the picture width, the speed, the steps taken and the draw mode expected.
    // Mode 1 draws a single segment and mode 2 draws a tail and then a head.
    static constexpr Case kCases[] = {
        {700, 1, 0, 1},    // set up: one segment
        {700, 1, 1, 2},    // wrapped below 0: tail, then head
        {700, 1, 639, 2},  // the tail fills all but one column
        {700, 1, 640, 1},  // the tail would pass the edge: one segment again
        {700, 1, 700, 2},
        {700, 4, 200, 2},
        {640, 1, 1, 2},    // exactly the clip's width
        {640, 3, 213, 2},  // period 639: the tail covers the clip, the head one column
        {1000, 4, 5000, 2},
    };
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        for (const Case& c : kCases) {
            const std::string name = "obj\\strip_" + std::to_string(c.width) + ".bmp";
            WriteColumns(r, name, c.width, 40);
            // The strip is clipped to 640 by 440, and Setup(100) places it at y = 100, so target
            // row 110 matches picture row 10 and row 99 stays black.
            CScrollStrip strip(c.speed, RECT{0, 0, 640, 440});
            ASSERT_TRUE(strip.Load(name));
            strip.Setup(100);
            for (int i = 0; i < c.steps; ++i) strip.Step();
            EXPECT_EQ(strip.GetMode(), c.mode) << c.width << " " << c.steps;
            target.Fill(0);
            strip.Draw(&target);
            // The picture repeats every width - 1 columns. For width 700, speed 1 and one step, x
            // = 0 gives ((0 - 1) % 699 + 699) % 699 = 698, the last column of the period.
            const int period = c.width - 1;
            const long long moved = static_cast<long long>(c.speed) * c.steps;
            for (int x = 0; x < 640; ++x) {
                const int column = static_cast<int>(((x - moved) % period + period) % period);
                ASSERT_EQ(pictures::GetRgb(target, x, 110), pictures::GetRgb(strip.GetImage(), column, 10))
                    << "width " << c.width << " steps " << c.steps << " x " << x;
            }
            EXPECT_EQ(pictures::GetRgb(target, 5, 99), 0u);  // above the strip
        }
    });
}

// A 300-wide picture is narrower than the 640 clip. After 50 steps at speed 2 it still draws once
// at its own columns 0..299, and column 300 stays black.
TEST(ScrollStrip, ANarrowPictureDrawsOnceCutToTheClipAndOneColumnDrawsNothing) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        WriteColumns(r, "obj\\narrow.bmp", 300, 20);
        WriteColumns(r, "obj\\thin.bmp", 1, 20);
        CScrollStrip narrow(2, RECT{0, 0, 640, 440});
        ASSERT_TRUE(narrow.Load("obj\\narrow.bmp"));
        narrow.Setup(0);
        for (int i = 0; i < 50; ++i) narrow.Step();
        target.Fill(0);
        narrow.Draw(&target);
        EXPECT_EQ(narrow.GetMode(), 1);
        EXPECT_EQ(pictures::GetRgb(target, 0, 5), pictures::GetRgb(narrow.GetImage(), 0, 5));
        EXPECT_EQ(pictures::GetRgb(target, 299, 5), pictures::GetRgb(narrow.GetImage(), 299, 5));
        EXPECT_EQ(pictures::GetRgb(target, 300, 5), 0u);

        CScrollStrip thin(1, RECT{0, 0, 640, 440});
        ASSERT_TRUE(thin.Load("obj\\thin.bmp"));
        // A picture one column wide gives a period of 0, and the strip falls to mode 0 and draws
        // nothing: rows 0..19 hash the same as the untouched rows 20..39.
        thin.Setup(0);
        thin.Step();
        target.Fill(0);
        thin.Draw(&target);
        EXPECT_EQ(thin.GetMode(), 0);
        EXPECT_EQ(pictures::HashRegion(target, RECT{0, 0, 640, 20}), pictures::HashRegion(target, RECT{0, 20, 640, 40}));
    });
}

TEST(CellStrip, CellsAdvanceEveryFiveTicksAndWrap) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CCellStrip empty(3, 5);
        const RECT none = empty.CellRect();
        // Width plus bottom is zero for the rect of a strip that has nothing loaded.
        EXPECT_EQ(none.right - none.left + none.bottom, 0);
        CCellStrip figure(3, 5);
        ASSERT_TRUE(figure.Load(kTitleFigure));
        int cells[16];
        for (int& c : cells) {
            c = figure.GetCell();
            figure.Tick();
        }
        // Each of the three cells holds for five ticks, and tick 15 wraps back to cell 0.
        const int expected[16] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0};
        for (int i = 0; i < 16; ++i) EXPECT_EQ(cells[i], expected[i]) << i;
        figure.Tick();
        const RECT rect = figure.CellRect();
        EXPECT_EQ(rect.left, 0);
        // The 480-wide figure is split into three cells of 160.
        EXPECT_EQ(rect.right, 160);  // 480 / 3
        figure.Rewind();
        EXPECT_EQ(figure.GetCell(), 0);
    });
}

TEST(TitleScene, TheIntroRunsItsSlideFadeAndBlinkOnTheirFrames) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CTitleScene title;
        title.SetGame(&r.Game());
        title.Start(BackBuffer(r));
        int slideDone = 0, fadeDone = 0, blinking = 0;
        // The loop stops at the first frame where the prompt blinks on, so slideDone and fadeDone
        // are already known by then.
        for (int n = 1; n <= 120 && !blinking; ++n) {
            title.Step(false);
            if (!slideDone && title.GetSlideState() == 12) slideDone = n;
            if (!fadeDone && title.GetFadeState() == 12) fadeDone = n;
            if (title.GetBlinkState() == 11) blinking = n;
            // The figure starts at x = 640, just past the right edge.
            if (n == 1) { EXPECT_EQ(title.GetFigureX(), 640); }
        }
        EXPECT_EQ(slideDone, 62);  // the slide's start to the frame that reports it finished
        // The fade finishes 94 frames in, 63 + 31, and the blink begins on the next frame.
        EXPECT_EQ(fadeDone, 63 + 31);
        EXPECT_EQ(blinking, fadeDone + 1);
        EXPECT_EQ(title.GetFigureX(), kTitleFigureRestX);
        EXPECT_EQ(title.GetState(), 3);
        // The prompt shows 21 frames, then hides for 23.
        int shown = 0, hidden = 0;
        for (int n = 0; n < 44; ++n) {
            (title.GetBlinkState() == 11 ? shown : hidden)++;
            title.Step(false);
        }
        EXPECT_EQ(shown, 21);
        EXPECT_EQ(hidden, 23);
        // A click: voice, music out, the figure leaves over 43 frames, then the menu.
        title.Step(true);
        // The click moves the title to state 5 and turns the prompt off.
        EXPECT_EQ(title.GetState(), 5);
        EXPECT_EQ(title.GetBlinkState(), 0);
        int n = 0;
        while (Requested(r) == 0 && n < 100) {
            title.Step(false);
            ++n;
        }
        EXPECT_EQ(n, 43);  // the slide ends in update 42, seen by the state step of the next
        EXPECT_EQ(Requested(r), kScreenMainMenu);
        // The request for the menu carries effect 2 for the scene manager.
        EXPECT_EQ(r.Game().GetSceneManager()->GetEffect(), 2);
    });
}

TEST(TitleScene, AClickBeforeTheLogoShowsTheFinishedTitleInTheSameFrame) {
    for (int clickAt : {0, 1, 30}) {
        CGameRunner runner;
        runner.Run([clickAt](CGameRunner& r) {
            r.Frame(1);
            CTitleScene title;
            title.SetGame(&r.Game());
            title.Start(BackBuffer(r));
            for (int n = 0; n < clickAt; ++n) title.Step(false);
            // A click at frame 0, 1 or 30 jumps straight to the settled title in that same step:
            // figure at rest, fade and blink at their final states, strips scrolling.
            title.Step(true);
            EXPECT_EQ(title.GetFigureX(), kTitleFigureRestX);
            EXPECT_EQ(title.GetFadeState(), 12);
            EXPECT_EQ(title.GetBlinkState(), 11);
            EXPECT_TRUE(title.IsScrolling());
            EXPECT_EQ(title.GetState(), 3);
            CDIBSurface skipped;
            ASSERT_TRUE(skipped.Create(nullptr, 640, 480, false, true, 32));
            title.Draw(&skipped);
            // The same picture as the unskipped title once it has settled.
            CTitleScene settled;
            settled.SetGame(&r.Game());
            settled.Start(BackBuffer(r));
            while (settled.GetBlinkState() != 11) settled.Step(false);
            CDIBSurface full;
            ASSERT_TRUE(full.Create(nullptr, 640, 480, false, true, 32));
            settled.Draw(&full);
            // The strips have moved by different amounts; the logo, the figure and the prompt agree.
            for (const RECT& area : {RECT{32, 16, 608, 176}, RECT{144, 350, 496, 382}}) {
                // Only the logo area and the prompt area are compared, since the strips differ
                // between the two titles.
                EXPECT_EQ(pictures::HashRegion(skipped, area), pictures::HashRegion(full, area)) << clickAt;
            }
        });
    }
}

TEST(TitleScene, AClickDuringTheExitSlideOpensTheMenuInThatFrame) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CTitleScene title;
        title.SetGame(&r.Game());
        title.Start(BackBuffer(r));
        title.Step(true);
        title.Step(true);  // state 3 -> 4 -> 5
        EXPECT_EQ(title.GetState(), 5);
        title.Step(false);
        title.Step(false);
        EXPECT_EQ(Requested(r), 0);
        // The third click ends the exit slide early and requests the menu at once, where two plain
        // steps requested nothing.
        title.Step(true);
        EXPECT_EQ(Requested(r), kScreenMainMenu);
    });
}

TEST(TitleScene, ThePlayerSeesTheTitleAndItsFinishedLayout) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        // Clicking through the screens before the title brings the game to the title scene as a
        // player would.
        ASSERT_TRUE(r.ClickUntil(kScreenNotice, 60));
        ASSERT_TRUE(r.ClickUntil(kScreenTitle, 80));
        r.Frame(40);  // past the transition, the figure sliding in
        r.SaveFrame("title_intro");
        auto* title = dynamic_cast<CTitleScene*>(r.Switcher().GetCurrentScene());
        ASSERT_NE(title, nullptr);
        // Forty frames in, the intro is still running in state 1, and one click settles it to
        // state 3.
        EXPECT_EQ(title->GetState(), 1);
        r.Click();
        r.Frame(4);
        EXPECT_EQ(title->GetState(), 3);
        r.Frame(2);
        r.SaveFrame("title_ready");
        CSurfaceBase& back = *BackBuffer(r);
        // The logo card's white frame at its top-left corner, the sky above it.
        EXPECT_EQ(pictures::GetRgb(back, 33, 17), 0xFFFFFFu);
        r.Click();
        r.Frame(4);
        // A second click starts the exit in state 5, and the menu follows within 60 frames.
        EXPECT_EQ(title->GetState(), 5);
        r.Frame(10);
        r.SaveFrame("title_leaving");
        EXPECT_TRUE(r.WaitForScreen(kScreenMainMenu, 60));
    });
}

TEST(TitleScene, TheFooterStandsAtX318WithTheAnimationAddOnElseAt408) {
    for (bool addOn : {false, true}) {
        CGameRunner runner;
        // Only the presence of this file counts; its content is a single byte.
        if (addOn) runner.Folder().WriteFile("pt/anm_full", "x");
        runner.Run([addOn](CGameRunner& r) {
            r.Frame(1);
            CTitleScene title;
            title.SetGame(&r.Game());
            title.Start(BackBuffer(r));
            // A click settles the title, so the footer is drawn where it finally stands.
            title.Step(true);
            CDIBSurface target;
            ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
            title.Draw(&target);
            const int x = addOn ? 318 : 408;
            // The footer's dark ground just inside its left edge, the strip just before it.
            EXPECT_EQ(pictures::GetRgb(target, x + 1, 457), 0x202040u) << addOn;
            // The pixel just left of the edge must differ, which shows the footer begins exactly
            // at x.
            EXPECT_NE(pictures::GetRgb(target, x - 1, 457), 0x202040u) << addOn;
        });
    }
}
