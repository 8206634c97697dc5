// The sample game holds every file that its screens ask for: a walk of every
// menu (each main-menu button for each heroine's system voice, the heroine's
// click voices, every page of the extras and the system bar's voices) records
// each name the file front finds nowhere.
#include <gtest/gtest.h>

#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_window_system.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_items.h"
#include "screens/main_menu_scene.h"
#include "tests/game/missing_files.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace {

CMainMenuScene* Menu(CGameRunner& r) { return dynamic_cast<CMainMenuScene*>(r.Switcher().GetCurrentScene()); }

void ClickButton(CGameRunner& r, const MainMenuButton& button) { r.ClickAt(button.x + 80, button.y + 20); }

// Right clicks until the main menu is back with its buttons in place.
bool BackToMenu(CGameRunner& r) {
    for (int tries = 0; tries < 10 && r.GetScreenId() != kScreenMainMenu; ++tries) {
        r.MoveMouse(320, 240);
        Headless().Click(3);
        r.Frame(30);
    }
    if (!r.WaitForScreen(kScreenMainMenu, 60)) return false;
    r.Frame(40);
    return Menu(r) != nullptr;
}

// Presses main-menu button b (showing its group first) and comes back from the
// screen it calls.
void PressAndReturn(CGameRunner& r, int b) {
    CMainMenuScene* menu = Menu(r);
    ASSERT_NE(menu, nullptr);
    if (menu->GetItems().IsExtrasShown() != kMainMenuButtons[b].extras) {
        if (kMainMenuButtons[b].extras) {
            ClickButton(r, kMainMenuButtons[3]);
        } else {
            r.MoveMouse(400, 300);
            Headless().Click(3);
        }
        r.Frame(20);
    }
    ClickButton(r, kMainMenuButtons[b]);
    ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenMainMenu; }, 40)) << b;
    r.Frame(40);
    ASSERT_TRUE(BackToMenu(r)) << b;
}

}  // namespace

TEST(MissingFiles, AWalkOfEveryMenuFindsEveryFileItAsksFor) {
    CMissingFileLog log;
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
            ASSERT_TRUE(r.ClickUntil(next, 80, 320, 300)) << next;
            r.Frame(30);
        }
        r.Frame(20);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        for (int h = 1; h <= 5; ++h) globals.Set(979 + 16 * (h - 1), 1);
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 1);
        // Every button that calls a screen, and quit answered "No", in each
        // heroine's voice.
        for (int h = 1; h <= 5; ++h) {
            r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kVoiceHeroine, h);
            for (int b : {1, 4, 5, 7, 8, 9, 10, 11}) PressAndReturn(r, b);
            CMainMenuScene* menu = Menu(r);
            ASSERT_NE(menu, nullptr);
            if (menu->GetItems().IsExtrasShown()) {
                r.MoveMouse(400, 300);
                Headless().Click(3);
                r.Frame(20);
            }
            GetHeadlessBackend()->ScriptMessageBox(IDNO);
            ClickButton(r, kMainMenuButtons[6]);
            r.Frame(30);
            ASSERT_EQ(r.GetScreenId(), kScreenMainMenu);
            // The new-game and continue voices, without leaving the menu.
            menu->PlayVoice(kMainMenuButtons[0].voice, CMainMenuScene::kMenuVoiceChannel);
            menu->PlayVoice(kMainMenuButtons[2].voice, CMainMenuScene::kMenuVoiceChannel);
            // The menu's heroine: clicks until her last voice, then the next one.
            CMainMenuHeroine& heroine = menu->GetHeroine();
            for (int click = 0; click < 6; ++click) {
                RECT body{};
                ASSERT_TRUE(heroine.GetAnime().GetCellRect(1, body));
                r.ClickAt(body.left + 10, body.top + 10);
                r.Frame(3);
                ASSERT_TRUE(r.FrameUntil([&] { return !heroine.GetAnime().IsPlaying(); }, 300));
            }
            const int before = heroine.GetHeroine();
            r.ClickAt(569 + 20, 452 + 10);
            ASSERT_TRUE(r.FrameUntil([&] { return heroine.GetHeroine() != before; }, 10));
        }
        // A new game, and the system bar's voice buttons in each heroine's voice.
        ClickButton(r, kMainMenuButtons[0]);
        r.Frame(3);
        r.Game().GetSoundManager()->StopChannel(CMainMenuScene::kMenuVoiceChannel);  // the menu waits for it
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 120)) << r.GetScreenId();
        r.Frame(30);
        CAdvSystemBar& bar = *CGameSceneHost::GetCurrentHost()->GetAdvScene()->GetFrameBars().GetSystemBar();
        for (int h = 1; h <= 5; ++h) {
            r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kVoiceHeroine, h);
            for (int b = 9; b <= 12; ++b) {
                bar.Update();
                bar.OnPress(b);
            }
        }
        r.Frame(5);
    });
    for (const std::string& name : log.Missing()) ADD_FAILURE() << "asked for and missing: " << name;
}
