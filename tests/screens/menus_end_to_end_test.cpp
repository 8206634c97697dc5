/*
 * Drives the game headlessly through its menus. It boots past the logo, notice and title screens
 * by clicks, starts a new game, saves it to the first slot with a typed comment, and leaves by a
 * right click. A second Run on the same runner boots again and loads that slot from the main
 * menu's load page. It then compares the restored state block with the one captured in the first
 * run. The block is carried between the runs through the captured vector, so the second run needs
 * the first to have stopped and written save/save01.sav.
 */
#include <gtest/gtest.h>

#include "engine/game_state.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_input_method.h"
#include "platform/headless/headless_window_system.h"
#include "screens/main_menu_items.h"
#include "screens/mode_menu.h"
#include "screens/save_load_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace {

// Clicks at an offset of (80, 20) from the button's x and y, so a button at (200, 300) is clicked
// at (280, 320).
void ClickButton(CGameRunner& r, const MainMenuButton& button) { r.ClickAt(button.x + 80, button.y + 20); }

// Logo, notice and title by clicks, to the main menu with its buttons in place.
// Each click moves the logo on by one step, so it takes several.
void BootToMainMenu(CGameRunner& r) {
    r.Frame(10);
    for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
        // On failure the message names the screen id that was not reached, which shows the step
        // that stalled.
        ASSERT_TRUE(r.ClickUntil(next, 80, 320, 300)) << next;
        r.Frame(30);
    }
    r.Frame(20);
}

}  // namespace

TEST(MenusEndToEnd, NewGameSaveQuitRestartAndLoadResumeTheSameState) {
    CGameRunner runner;
    std::vector<std::uint8_t> saved;
    runner.Run([&](CGameRunner& r) {
        BootToMainMenu(r);
        r.SaveFrame("e2e_main_menu");
        // Button 0 is the new-game button, as the wait for kScreenGame after it shows.
        ClickButton(r, kMainMenuButtons[0]);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        r.Frame(30);
        CGameState& live = *r.Game().GetGameState();
        // Value 220 is changed to 3 below so that the second run can see a value the new game did
        // not set come back through the load.
        EXPECT_EQ(live.GetValue(130), 1);
        live.SetValue(220, 3);  // as the story would have it
        // The adventure scene's save command: screen 10, keeping the game.
        r.Switcher().CallSceneKeeping(kScreenSave);
        ASSERT_TRUE(r.WaitForScreen(kScreenSave, 10));
        r.Frame(35);
        // The first slot is at (300, 110) on the save page; clicking it opens the input method for
        // the slot's comment. The load page uses the same point.
        r.ClickAt(300, 110);
        ASSERT_TRUE(r.FrameUntil([] { return GetHeadlessInputMethod()->IsOpenFor(); }, 10));
        GetHeadlessInputMethod()->Commit("はじめ");
        r.Frame(5);
        r.SaveFrame("e2e_save_page");
        r.ClickAt(300, 400);  // a click ends the comment
        r.Frame(5);
        // The block is copied after the save, so the second run can rebuild the expected state
        // from it.
        saved = live.GetBlock();
        r.MoveMouse(320, 240);
        Headless().Click(3);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));
    });
    // The save file must exist on disk before the second run boots.
    ASSERT_TRUE(runner.IsStopped());
    ASSERT_TRUE(runner.Folder().Exists("save/save01.sav"));

    runner.Run([&](CGameRunner& r) {
        BootToMainMenu(r);
        ClickButton(r, kMainMenuButtons[1]);  // load
        ASSERT_TRUE(r.WaitForScreen(kScreenLoadOnly, 20));
        r.Frame(35);
        // The load screen is a mode menu whose page is the save/load scene. Both casts must
        // succeed before the slot can be read.
        auto* menu = dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene());
        ASSERT_NE(menu, nullptr);
        auto* page = dynamic_cast<CSaveLoadScene*>(menu->GetPage());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->GetSlot(0).IsUsed());
        r.SaveFrame("e2e_load_page");
        r.ClickAt(300, 110);
        // The state is compared while the relay screen is current, before kScreenGame is reached.
        ASSERT_TRUE(r.WaitForScreen(kScreenRelayGame, 10));
        CGameState& live = *r.Game().GetGameState();
        // The expected state starts from the block saved in the first run and then takes only the
        // fields a load changes: value 127 set to 1, values 130 to 135, and texts 5 and 6 from the
        // live state.
        CGameState expected;
        expected.SetBlock(saved.data(), saved.size());
        expected.SetValue(127, 1);
        // The slot's own fields: used, date, picture and comment.
        for (int i = 130; i <= 135; ++i) expected.SetValue(i, live.GetValue(i));
        expected.SetText(5, "save\\save01.bmp");
        expected.SetText(6, live.GetText(6));
        EXPECT_EQ(live.GetBlock(), expected.GetBlock());
        EXPECT_EQ(live.GetValue(220), 3);
        EXPECT_FALSE(live.GetText(6).empty());
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        // Once the game is reached, no scene is left on the switcher's return stack.
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), 0u);
    });
}
