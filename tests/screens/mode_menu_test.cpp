/*
 * Tests the mode menu that hosts gallery, load and options pages behind a row of tabs. A pure
 * check maps page types to tab indices and page names. One runner test calls each screen from
 * kScreenEventGallery to kScreenAnimeReplay; it checks that the page type equals the screen id
 * minus 8, that its tab is lit, and that the working options were reset from the saved ones.
 * Another deletes the system voice data before starting and checks that tabs 0 to 4 then get no
 * picture while the load page and the options tab still work.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_state.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_window_system.h"
#include "screens/mode_menu.h"
#include "screens/save_load_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace {

// Null when the current scene is not a mode menu.
CModeMenu* Menu(CGameRunner& r) { return dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene()); }

// A tab counts as having a picture when its sprite reports a positive cell width; w stays 0 if no
// size is written.
bool TabHasPicture(CModeMenu& menu, int tab) {
    int w = 0, h = 0;
    menu.GetTab(tab).GetSprite().GetCellSize(w, h);
    return w > 0;
}

}  // namespace

TEST(ModeMenu, EachPageTypeHasItsTab) {
    // Indexed by type + 1: types 0 to 2 share tab 0, types 3 to 8 map to tabs 1 to 6, and types -1
    // and 9 have no tab.
    const int tabs[] = {-1, 0, 0, 0, 1, 2, 3, 4, 5, 6, -1};
    for (int type = -1; type <= 9; ++type) EXPECT_EQ(ModeMenuTabOfPage(type), tabs[type + 1]) << type;
    EXPECT_STREQ(GetModeMenuPageName(4), "CBastViewScene");
    EXPECT_STREQ(GetModeMenuPageName(9), "");
}

TEST(ModeMenu, ScreensOpenTheirPagesAndTheRightButtonReturns) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        // The saved and working music volumes differ, so each page's opening can be seen to reset
        // the working value to the saved 40. kTouchLimitOff is changed in the working copy only
        // and must survive the reset.
        config.SetSaved(CSystemConfig::kMusicVolume, 40);
        config.SetWorking(CSystemConfig::kMusicVolume, 90);
        config.SetWorking(CSystemConfig::kTouchLimitOff, 5);
        for (int id = kScreenEventGallery; id <= kScreenAnimeReplay; ++id) {
            r.Switcher().CallScene(id);
            ASSERT_TRUE(r.WaitForScreen(id, 10)) << id;
            r.Frame(35);
            CModeMenu* menu = Menu(r);
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(menu->GetPage(), nullptr);
            EXPECT_EQ(menu->GetPage()->GetType(), id - 8);
            EXPECT_TRUE(menu->GetTab(ModeMenuTabOfPage(id - 8)).IsOn());
            EXPECT_TRUE(TabHasPicture(*menu, 0));
            // The working options start from the saved ones, values 23 and 24 aside.
            EXPECT_EQ(config.GetWorking(CSystemConfig::kMusicVolume), 40);
            EXPECT_EQ(config.GetWorking(CSystemConfig::kTouchLimitOff), 5);
            if (id == kScreenPortraitGallery) r.SaveFrame("extras_portraits_stand_in");
            r.MoveMouse(320, 240);
            // A right click closes the menu; the loop waits until any other screen is current
            // before it calls the next one.
            Headless().Click(3);
            ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != id; }, 10)) << id;
        }
    });
}

TEST(ModeMenu, WithoutTheVoiceDataOnlyTwoTabsShowButTheLoadPageOpens) {
    CGameRunner runner;
    // The voice folder is removed before Run, so the menu finds it missing from its first frame.
    std::filesystem::remove_all(std::filesystem::path(runner.Folder().GetPath()) / "data" / "システムボイス");
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.Switcher().CallScene(kScreenLoadOnly);
        ASSERT_TRUE(r.WaitForScreen(kScreenLoadOnly, 10));
        r.Frame(35);
        CModeMenu* menu = Menu(r);
        ASSERT_NE(menu, nullptr);
        // Tabs below 5 must have no picture and tabs 5 and above must have one.
        for (int tab = 0; tab < kModeMenuTabCount; ++tab) EXPECT_EQ(TabHasPicture(*menu, tab), tab >= 5) << tab;
        EXPECT_NE(dynamic_cast<CSaveLoadScene*>(menu->GetPage()), nullptr);
        // The options tab opens its page.
        r.ClickAt(kModeMenuTabs[5].x + 20, 14);
        ASSERT_TRUE(r.FrameUntil([&] { return menu->GetPage() && menu->GetPage()->GetType() == 7; }, 10));
        EXPECT_TRUE(menu->GetTab(5).IsOn());
        EXPECT_FALSE(menu->GetTab(0).IsOn());
    });
}
