// The logo and notice screens: their timelines, what a click does in each
// state, and the boot as a player sees it.
#include <gtest/gtest.h>

#include "engine/sound_manager.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "screens/logo_scene.h"
#include "screens/notice_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"

namespace {

CSurfaceBase* BackBuffer(CGameRunner& r) { return r.Game().GetScreen()->GetBackBuffer(); }

// A request made by a screen driven outside the loop waits in the switcher.
int Requested(CGameRunner& r) {
    return r.Switcher().GetChangeState() == CSceneSwitcher::kSwitch ? r.Switcher().GetNextId() : 0;
}

// Steps a scene without clicks until it requests a screen; the update count.
template <class Scene>
int UpdatesUntilRequest(CGameRunner& r, Scene& scene, int limit) {
    for (int n = 1; n <= limit; ++n) {
        scene.Step(false);
        if (Requested(r) != 0) return n;
    }
    return 0;
}

}  // namespace

TEST(LogoScene, UnskippedItRequestsTheNoticeInUpdate411WithA45FrameTransition) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CLogoScene logo;
        logo.SetGame(&r.Game());
        logo.Start(BackBuffer(r));
        // 42 fade-in, 121 wait, 42 fade-out, 42 brand fade-in, 121 wait, 42 fade-out.
        for (int n = 1; n <= 410; ++n) {
            logo.Step(false);
            ASSERT_EQ(Requested(r), 0) << n;
            if (n == 21) { EXPECT_EQ(logo.GetLogo().GetAlpha(), 20 * 256 / 40); }
            if (n == 42) { EXPECT_EQ(logo.GetState(), 2); }
            if (n == 100) { EXPECT_EQ(logo.GetLogo().GetAlpha(), 256); }
            if (n == 163) { EXPECT_EQ(logo.GetState(), 4); }
        }
        EXPECT_EQ(logo.GetState(), 12);
        EXPECT_EQ(logo.GetBrand().GetAlpha(), 0);
        logo.Step(false);
        EXPECT_EQ(Requested(r), kScreenNotice);
        EXPECT_EQ(r.Game().GetSceneManager()->GetEffect(), 2);
        EXPECT_EQ(r.Game().GetSceneManager()->GetState(), CSceneManager::kStarted);
    });
}

TEST(LogoScene, AClickOnlyMovesForwardAsItsTableSays) {
    struct Case {
        int reach;       // state reached without clicks before the click
        int after;       // state after the update with the click
        int logoAlpha;   // -1: not checked
        int brandAlpha;  // -1: not checked
        bool requests;
    };
    static constexpr Case kCases[] = {
        {0, 3, 256, 0, false},    // before the first update
        {1, 3, 256, 0, false},    // fade-in: logo at once, then the voice step
        {3, 5, 256, 0, false},    // voice wait: the fade-out starts now
        {5, 7, 0, 0, false},      // logo fade-out: gone, brand fade starts
        {7, 9, 0, 256, false},    // brand fade-in: brand at once
        {9, 11, 0, 256, false},   // brand wait: its fade-out starts
        {11, 12, 0, -1, true},    // brand fade-out: straight to the transition
    };
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        for (const Case& c : kCases) {
            CLogoScene logo;
            logo.SetGame(&r.Game());
            logo.Start(BackBuffer(r));
            for (int n = 0; n < 500 && logo.GetState() != c.reach; ++n) logo.Step(false);
            // Somewhere inside the state, not on its first update.
            if (c.reach == 3 || c.reach == 9 || c.reach % 2 == 1)
                for (int n = 0; n < 5 && c.reach != 0; ++n) logo.Step(false);
            ASSERT_EQ(logo.GetState(), c.reach);
            logo.Step(true);
            EXPECT_EQ(logo.GetState(), c.after) << c.reach;
            if (c.logoAlpha >= 0) { EXPECT_EQ(logo.GetLogo().GetAlpha(), c.logoAlpha) << c.reach; }
            if (c.brandAlpha >= 0) { EXPECT_EQ(logo.GetBrand().GetAlpha(), c.brandAlpha) << c.reach; }
            if (c.reach == 11) { EXPECT_GT(logo.GetBrand().GetAlpha(), 0); }  // still partly visible
            EXPECT_EQ(Requested(r) == kScreenNotice, c.requests) << c.reach;
        }
    });
}

TEST(LogoScene, TheTitleMusicStartsOnChannel35EvenWhenTheLogoIsSkipped) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        ASSERT_TRUE(r.ClickUntil(kScreenNotice, 60));
        CSoundManager* sound = r.Game().GetSoundManager();
        EXPECT_TRUE(sound->IsPlaying(kTitleMusicChannel));
        r.Frame(45);  // the one-second fade-in has ended
        EXPECT_EQ(sound->GetVolume(kTitleMusicChannel), 70);
    });
}

TEST(NoticeScene, UnclickedItRequestsTheTitleInUpdate215AndClicksCountOnlyWhileWaiting) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        {
            CNoticeScene notice;
            notice.SetGame(&r.Game());
            notice.Start(BackBuffer(r));
            for (int n = 1; n <= 214; ++n) {
                notice.Step(false);
                ASSERT_EQ(Requested(r), 0) << n;
                if (n == 181) { EXPECT_EQ(notice.GetState(), 2); }
                if (n == 183) { EXPECT_EQ(notice.GetAlpha(), 248); }
            }
            EXPECT_EQ(notice.GetAlpha(), 0);  // exactly: 256 is a multiple of 8
            notice.Step(false);
            EXPECT_EQ(Requested(r), kScreenTitle);
            EXPECT_EQ(r.Game().GetSceneManager()->GetEffect(), 2);
        }
        r.Switcher().EndCurrentScene();
        r.Switcher().RequestScene(kScreenLogo);
        r.Frame(1);
        CNoticeScene notice;
        notice.SetGame(&r.Game());
        notice.Start(BackBuffer(r));
        notice.Step(true);  // state 0: ignored
        EXPECT_EQ(notice.GetState(), 1);
        notice.Step(false);
        notice.Step(true);  // state 1: the wait ends in this update
        EXPECT_EQ(notice.GetState(), 2);
        notice.Step(false);  // state 2: opaque, the fade begins
        notice.Step(true);   // state 3: ignored, the fade goes on
        EXPECT_EQ(notice.GetState(), 3);
        EXPECT_EQ(notice.GetAlpha(), 248);
    });
}

TEST(BootScreens, ThePlayerSeesLogoBrandNoticeAndTitle) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CSurfaceBase& back = *BackBuffer(r);
        r.Frame(60);  // the logo faded in
        ASSERT_EQ(r.GetScreenId(), kScreenLogo);
        r.SaveFrame("boot_1_logo");
        EXPECT_NE(pictures::GetRgb(back, 320, 100), 0u);
        r.Frame(200);  // the brand fading in
        r.SaveFrame("boot_1_brand");
        EXPECT_TRUE(r.WaitForScreen(kScreenNotice, 200));
        r.Frame(60);  // past the 45-frame transition
        r.SaveFrame("boot_2_notice");
        EXPECT_NE(pictures::GetRgb(back, 320, 100), 0u);
        EXPECT_TRUE(r.WaitForScreen(kScreenTitle, 200));
    });
}
