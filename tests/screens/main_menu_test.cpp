/*
 * Runs the main menu in a headless game and checks its buttons, voices, extras group and clickable
 * heroine. Voice names and letters are called directly. The screen tests open the menu through the
 * switcher, wait for its buttons to slide in and click them. The new game and continue clicks set
 * game-state flags, then wait for the menu voice on its channel and a 30-frame transition before
 * the game screen comes up. The heroine tests either swap in a recording animation that hits left
 * of x 560, or use the sample figure's own cell rectangle.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/parts/bonus_exporter.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/system_settings.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_window_system.h"
#include "platform/paths.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_items.h"
#include "screens/main_menu_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"
#include "tools/datagen/sound_writer.h"

namespace {

// Null when another scene is current.
CMainMenuScene* Menu(CGameRunner& r) { return dynamic_cast<CMainMenuScene*>(r.Switcher().GetCurrentScene()); }

// The main menu with its buttons slid in.
CMainMenuScene* OpenMenu(CGameRunner& r) {
    r.Switcher().RequestScene(kScreenMainMenu);
    // Null too if the menu does not come up in time; the 40 frames then let the buttons finish
    // sliding in.
    if (!r.WaitForScreen(kScreenMainMenu, 10)) return nullptr;
    r.Frame(40);
    return Menu(r);
}

// A button's centre, from its table place.
void ClickButton(CGameRunner& r, const MainMenuButton& button) { r.ClickAt(button.x + 80, button.y + 20); }

void RemoveVoiceData(CGameRunner& runner) {
    // Without this folder the menu falls back to its reduced three-button form.
    std::filesystem::remove_all(std::filesystem::path(runner.Folder().GetPath()) / "data" / "システムボイス");
}

// A heroine that covers the picture left of x 560 and never plays, and remembers
// what it was told.
class CStillHeroine : public CAnimeObject {
public:
    // Names and modes are kept in order, so the last element is the most recent request.
    bool LoadDefinition(const std::string& name) override {
        loaded.push_back(name);
        return true;
    }
    void SetPlayMode(int mode) override { modes.push_back(mode); }
    void SetSpeed(int steps) override { speed = steps; }
    // The y coordinate is ignored.
    bool HitTest(int x, int) const override { return x < 560; }
    std::vector<std::string> loaded;
    std::vector<int> modes;
    int speed = 1;
};

}  // namespace

TEST(MainMenu, VoiceNamesAndLettersComeFromTheHeroineCode) {
    EXPECT_EQ(SystemVoiceName('f', 11), "voice\\sys_f_011.ogg");
    // Codes 1 to 5 map to a letter, and 0, 6 and -1 give 0.
    const char letters[] = {0, 'f', 'n', 'i', 'c', 'm', 0};
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(VoiceLetter(code), letters[code]) << code;
    EXPECT_EQ(VoiceLetter(-1), 0);
}

TEST(MainMenu, NewGameResetsWaitsForTheVoiceAndEntersTheGame) {
    CGameRunner runner;
    // One channel at 22050 Hz with 22050 samples, so the voice lasts one second.
    runner.Folder().WriteFile("voice/sys_f_010.ogg", OggVorbisFile(1, 22050, ToneSamples(1, 22050, 22050, 440)));
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        // Heroine 1's system voices: chosen in the options and unlocked.
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kVoiceHeroine, 1);
        r.Game().GetGlobalVariables()->Set(979, 1);
        CGameState& state = *r.Game().GetGameState();
        state.SetValue(5, 77);
        state.SetValue(177, 1);
        r.Game().SetHeroineClicks(3);
        CMainMenuScene* menu = OpenMenu(r);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsFullMenu());
        // Opening the menu sets state value 4.
        EXPECT_EQ(state.GetValue(4), 1);
        CButton& continueButton = menu->GetItems().GetButton(2);
        EXPECT_EQ(continueButton.GetState(), CButton::kDisabled);
        // The disabled continue button is drawn at alpha 130 rather than 256.
        EXPECT_EQ(continueButton.GetAlpha(), 130);
        r.SaveFrame("main_menu");
        ClickButton(r, kMainMenuButtons[0]);
        ASSERT_TRUE(r.FrameUntil([&] { return menu->IsLeaving(); }, 5));
        // New game raises flag 130 and clears value 5, flag 177 and the heroine click count.
        EXPECT_EQ(state.GetValue(130), 1);
        EXPECT_EQ(state.GetValue(177), 0);
        EXPECT_EQ(state.GetValue(5), 0);
        EXPECT_EQ(r.Game().GetHeroineClicks(), 0);
        CSoundManager& sound = *r.Game().GetSoundManager();
        EXPECT_TRUE(sound.IsPlaying(CMainMenuScene::kMenuVoiceChannel));
        // The menu waits for the voice on channel 40.
        r.Frame(5);
        // While the voice plays the menu holds; stopping the channel lets it switch on the next
        // frame with effect 17.
        EXPECT_FALSE(menu->HasSwitched());
        EXPECT_EQ(r.GetScreenId(), kScreenMainMenu);
        sound.StopChannel(CMainMenuScene::kMenuVoiceChannel);
        r.Frame(1);
        EXPECT_TRUE(menu->HasSwitched());
        EXPECT_EQ(r.Game().GetSceneManager()->GetEffect(), 17);
        // The transition runs its 30 frames before the game is requested.
        r.Frame(20);
        EXPECT_EQ(r.GetScreenId(), kScreenMainMenu);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 30));

        // Back in the menu, continue is usable and keeps the state.
        state.SetValue(5, 55);
        menu = OpenMenu(r);
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(menu->GetItems().GetButton(2).GetState(), CButton::kDisabled);
        EXPECT_EQ(menu->GetItems().GetButton(2).GetAlpha(), 256);
        ClickButton(r, kMainMenuButtons[2]);
        ASSERT_TRUE(r.FrameUntil([&] { return menu->IsLeaving(); }, 5));
        EXPECT_EQ(state.GetValue(127), 1);
        // The menu waits for continue's voice (012) likewise.
        EXPECT_TRUE(sound.IsPlaying(CMainMenuScene::kMenuVoiceChannel));
        sound.StopChannel(CMainMenuScene::kMenuVoiceChannel);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        // The adventure scene resumed the waiting state and took the flag down.
        EXPECT_EQ(state.GetValue(127), 0);
        EXPECT_EQ(state.GetValue(5), 55);
    });
}

TEST(MainMenu, TheExtrasGroupReplacesTheMainGroupUntilARightClick) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CMainMenuScene* menu = OpenMenu(r);
        ASSERT_NE(menu, nullptr);
        CMainMenuItems& items = menu->GetItems();
        EXPECT_FALSE(items.IsSliding());
        r.MoveMouse(400, 300);
        // In the main group the right click is ignored, so the screen stays the menu.
        Headless().Click(3);  // a right click in the main group does nothing
        r.Frame(3);
        EXPECT_EQ(r.GetScreenId(), kScreenMainMenu);
        ClickButton(r, kMainMenuButtons[3]);
        ASSERT_TRUE(r.FrameUntil([&] { return items.IsExtrasShown(); }, 10));
        EXPECT_EQ(items.GetButton(0).GetAlpha(), 0);
        EXPECT_EQ(items.GetButton(7).GetAlpha(), 256);
        // While extras are shown the main group's buttons are hidden and locked.
        EXPECT_TRUE(items.GetButton(0).IsLocked());
        r.SaveFrame("main_menu_extras");
        r.MoveMouse(400, 300);
        Headless().Click(3);
        ASSERT_TRUE(r.FrameUntil([&] { return !items.IsExtrasShown(); }, 5));
        EXPECT_EQ(items.GetButton(0).GetAlpha(), 256);
        // The load item calls the extras menu on the load page, keeping the way back.
        ClickButton(r, kMainMenuButtons[1]);
        ASSERT_TRUE(r.WaitForScreen(kScreenLoadOnly, 20));
        // The load screen is called rather than requested, so one return entry stays on the stack.
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), 1u);
    });
}

TEST(MainMenu, WithoutTheVoiceDataThreeButtonsAndNoBonusPanel) {
    CGameRunner runner;
    RemoveVoiceData(runner);
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CMainMenuScene* menu = OpenMenu(r);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->IsFullMenu());
        int w = 0, h = 0;
        // A zero-width cell means button 3 has no picture, and it has no entry either.
        menu->GetItems().GetButton(3).GetSprite().GetCellSize(w, h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(menu->GetItems().GetEntry(3), nullptr);
        r.SaveFrame("main_menu_reduced");
        ClickButton(r, kReducedMenuButtons[0]);
        ASSERT_TRUE(r.WaitForScreen(kScreenAnimeReplay, 20));
    });
}

TEST(MainMenu, HeroineClicksSpeakCountAndGrantOnlyAtFirst) {
    CGameRunner runner;
    // Five bonus sets with ids 5990 to 5994, all pointing to the same readme.
    runner.Folder().WriteFile("cfg/omake.txt", "5990 0 omake\\readme.txt\n5991 0 omake\\readme.txt\n"
                                               "5992 0 omake\\readme.txt\n5993 0 omake\\readme.txt\n"
                                               "5994 0 omake\\readme.txt\n");
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        // The bonus exporter writes into this folder and reads its sets from omake.txt.
        ASSERT_TRUE(GetSystemSettings()->SetFolder(HostToEnginePath(r.Folder().GetPath() + "/out")));
        r.Game().GetBonusExporter()->LoadSets();
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 1);
        CMainMenuScene* menu = OpenMenu(r);
        ASSERT_NE(menu, nullptr);
        CMainMenuHeroine& heroine = menu->GetHeroine();
        auto still = std::make_unique<CStillHeroine>();
        CStillHeroine* anime = still.get();
        // The recording heroine replaces the real animation, and its hit test makes the click at x
        // 450 land on her.
        heroine.SetAnime(std::move(still));
        const MainMenuHeroine& who = kMainMenuHeroines[heroine.GetHeroine()];
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        for (int click = 1; click <= 12; ++click) {
            r.ClickAt(450, 300);
            r.Frame(4);
            // The first click grants a set; the panel runs its course and closes.
            if (click == 1) {
                EXPECT_TRUE(menu->GetBonusPanel().IsOpen());
            }
            // Per-heroine clicks stop at 6, which also fixes the last voice at 030 + 5 = 035. The
            // game's total stops at 10.
            EXPECT_EQ(heroine.GetClicks(heroine.GetHeroine()), std::min(click, 6)) << click;
            EXPECT_EQ(heroine.GetLastVoice(), SystemVoiceName(who.letter, 30 + std::min(click - 1, 5))) << click;
            EXPECT_EQ(r.Game().GetHeroineClicks(), std::min(click, 10)) << click;
        }
        EXPECT_EQ(anime->loaded.back(), who.reaction);
        EXPECT_EQ(anime->speed, 2);
        EXPECT_EQ(anime->modes.back(), 1);
        // Only the first four clicks of the run try for bonus data.
        for (int id = 5990; id <= 5993; ++id) EXPECT_EQ(globals.Get(id), 1) << id;
        EXPECT_EQ(globals.Get(5994), 0);
        EXPECT_EQ(globals.Get(1100), 1);
        EXPECT_FALSE(menu->GetBonusPanel().IsOpen());
        // Waits for the export work started by the clicks before the test goes on.
        r.Game().GetBonusExporter()->JoinAll();
        // The next-heroine button sounds the click as every menu button does,
        // and shows the following heroine's idle picture.
        const int before = heroine.GetHeroine();
        r.MoveMouse(569 + 20, 452 + 10);
        r.Frame(2);
        CSoundManager& sound = *r.Game().GetSoundManager();
        // Halting channel 42 first means the channel can only be playing again because of the
        // click.
        sound.HaltChannel(42);
        r.ClickAt(569 + 20, 452 + 10);
        ASSERT_TRUE(r.FrameUntil([&] { return heroine.GetHeroine() != before; }, 10));
        EXPECT_TRUE(sound.IsPlaying(42));
        // The heroines wrap after five.
        EXPECT_EQ(heroine.GetHeroine(), (before + 1) % 5);
        EXPECT_EQ(anime->loaded.back(), kMainMenuHeroines[heroine.GetHeroine()].idle);
    });
}

TEST(MainMenu, TheSampleHeroineIsHitOnHerFirstCellAndIgnoresClicksWhileReacting) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 1);
        CMainMenuScene* menu = OpenMenu(r);
        ASSERT_NE(menu, nullptr);
        CMainMenuHeroine& heroine = menu->GetHeroine();
        CAnimeObject& anime = heroine.GetAnime();
        const int who = heroine.GetHeroine();
        EXPECT_TRUE(anime.GetDefinition().complete);
        EXPECT_FALSE(anime.IsPlaying());
        RECT body{};
        // Cell 1 is the figure's body; its left edge sits 60 pixels right of the heroine's table
        // x.
        ASSERT_TRUE(anime.GetCellRect(1, body));
        EXPECT_EQ(body.left, kMainMenuHeroines[who].x + 60);
        // On the edge of the first cell is outside: no reaction, the plain cursor.
        r.ClickAt(body.left, body.top + 20);
        r.Frame(3);
        EXPECT_EQ(heroine.GetClicks(who), 0);
        EXPECT_EQ(r.Game().GetCursor()->GetFrame(), 1);
        const int x = body.left + 10, y = body.top + 10;
        r.ClickAt(x, y);
        ASSERT_TRUE(r.FrameUntil([&] { return heroine.GetClicks(who) == 1; }, 4));
        // Over the figure the cursor changes to frame 2, and the reaction plays at two steps per
        // frame.
        EXPECT_EQ(r.Game().GetCursor()->GetFrame(), 2);
        EXPECT_TRUE(anime.IsPlaying());
        EXPECT_EQ(anime.GetStepsPerFrame(), 2);
        r.SaveFrame("main_menu_heroine_reacting");
        // A click while she reacts does nothing.
        r.ClickAt(x, y);
        r.Frame(3);
        EXPECT_EQ(heroine.GetClicks(who), 1);
        // Only after the reaction stops does a click count again.
        ASSERT_TRUE(r.FrameUntil([&] { return !anime.IsPlaying(); }, 30));
        r.ClickAt(x, y);
        EXPECT_TRUE(r.FrameUntil([&] { return heroine.GetClicks(who) == 2; }, 4));
    });
}
