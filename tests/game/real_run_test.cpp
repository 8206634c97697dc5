// The real game on the sample game, driven as a player drives it: from the
// logo through the main menu to the first message of a new game, and a save
// made on that message from the system bar, loaded again after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/game_state.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/parts/text_panel.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/headless/headless_input_method.h"
#include "screens/main_menu_items.h"
#include "screens/mode_menu.h"
#include "screens/save_load_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

namespace {

void ClickButton(CGameRunner& r, const MainMenuButton& button) { r.ClickAt(button.x + 80, button.y + 20); }

// Logo, notice and title by clicks, to the main menu with its buttons in place.
void BootToMainMenu(CGameRunner& r) {
    r.Frame(10);
    for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
        ASSERT_TRUE(r.ClickUntil(next, 80, 320, 300)) << next;
        r.Frame(30);
    }
    r.Frame(20);
}

CAdvScene* Adventure() {
    CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
    return host && host->GetCurrentType() == kGameSceneAdventure ? host->GetAdvScene() : nullptr;
}

// Frames until the adventure scene shows a message typed in full with its
// window slid in.
bool WaitForWholeMessage(CGameRunner& r, int limit = 600) {
    return r.FrameUntil(
        [] {
            CAdvScene* adv = Adventure();
            return adv && adv->IsMessageShown() && !adv->GetMessageText().IsBusy() && adv->GetFrameBars().IsShown();
        },
        limit);
}

// The message text's region of the picture.
RECT MessageRect() {
    int x = 0, y = 0;
    Adventure()->GetMessageText().GetPosition(x, y);
    return RECT{x, y, std::min(x + 560, 640), std::min(y + 90, 450)};
}

std::uint64_t MessageHash(CGameRunner& r) {
    return pictures::HashRegion(*r.Game().GetScreen()->GetBackBuffer(), MessageRect());
}

// Pixels of the message region that differ from its most common colour.
int InkPixels(CGameRunner& r) {
    const RECT rc = MessageRect();
    CSurfaceBase& back = *r.Game().GetScreen()->GetBackBuffer();
    const std::uint32_t ground = pictures::GetRgb(back, rc.left, rc.top);
    int ink = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) ink += pictures::GetRgb(back, x, y) != ground;
    return ink;
}

}  // namespace

TEST(RealRun, ANewGameShowsTheProloguesFirstMessage) {
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        BootToMainMenu(r);
        ClickButton(r, kMainMenuButtons[0]);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        ASSERT_TRUE(WaitForWholeMessage(r));
        r.Frame(2);
        r.SaveFrame("real_run_first_message");
        EXPECT_EQ(r.Game().GetGameState()->GetText(CAdvScene::kSlotScript), "scr\\day_000\\day_000_000.txt");
        EXPECT_GT(InkPixels(r), 200);
    });
}

TEST(RealRun, ASaveOnAMessageLoadsBackToTheSameMessageAfterARestart) {
    CGameRunner runner;
    std::uint64_t shown = 0;
    std::string script;
    runner.Run([&](CGameRunner& r) {
        BootToMainMenu(r);
        ClickButton(r, kMainMenuButtons[0]);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        ASSERT_TRUE(WaitForWholeMessage(r));
        // On to the second message, so that the save is not at the start.
        r.ClickAt(320, 240);
        r.Frame(3);
        ASSERT_TRUE(WaitForWholeMessage(r));
        r.Frame(2);
        shown = MessageHash(r);
        script = r.Game().GetGameState()->GetText(CAdvScene::kSlotScript);
        // The system bar's second button opens the extras menu on its page
        // in save mode (screen 10).
        POINT save = CAdvSystemBar::ButtonPlace(1, false, 320);
        r.ClickAt(save.x + 16, save.y + 10);
        ASSERT_TRUE(r.WaitForScreen(kScreenSave, 30));
        r.Frame(35);
        r.SaveFrame("real_run_save_page");
        r.ClickAt(300, 110);  // slot 1, then its comment
        ASSERT_TRUE(r.FrameUntil([] { return GetHeadlessInputMethod()->IsOpenFor(); }, 10));
        GetHeadlessInputMethod()->Commit("はじめ");
        r.Frame(5);
        r.ClickAt(300, 400);  // a click ends the comment
        r.Frame(5);
        // Right click returns to the game.
        r.MoveMouse(320, 240);
        Headless().Click(3);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 30));
        r.Frame(5);
        EXPECT_TRUE(r.Close(IDYES, 60));
    });
    ASSERT_TRUE(runner.IsStopped());
    ASSERT_TRUE(runner.Folder().Exists("save/save01.sav"));

    runner.Run([&](CGameRunner& r) {
        BootToMainMenu(r);
        ClickButton(r, kMainMenuButtons[1]);  // load
        ASSERT_TRUE(r.WaitForScreen(kScreenLoadOnly, 20));
        r.Frame(35);
        auto* menu = dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene());
        ASSERT_NE(menu, nullptr);
        auto* page = dynamic_cast<CSaveLoadScene*>(menu->GetPage());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->GetSlot(0).IsUsed());
        r.ClickAt(300, 110);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 80));
        ASSERT_TRUE(WaitForWholeMessage(r));
        r.Frame(2);
        r.SaveFrame("real_run_loaded_message");
        EXPECT_EQ(r.Game().GetGameState()->GetText(CAdvScene::kSlotScript), script);
        EXPECT_EQ(MessageHash(r), shown);
    });
}
