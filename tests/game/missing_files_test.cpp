// The sample game holds every file that its screens ask for: a walk of every
// menu (each main-menu button for each heroine's system voice, the heroine's
// click voices, every page of the extras and the system bar's voices) that
// presses what each page plays or shows (the options' test sounds in every
// voice, every music-room track, every dictionary word with its picture and
// every contents page, every replay page with a replay of each list) and
// plays the opening movie records each name the file front finds nowhere and
// each movie that does not open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/choice_list_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/view_table.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_window_system.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_items.h"
#include "screens/main_menu_scene.h"
#include "screens/dic_contents_scene.h"
#include "screens/dic_word_scene.h"
#include "screens/mode_menu.h"
#include "screens/music_room.h"
#include "screens/options_page.h"
#include "screens/scene_replay_page.h"
#include "screens/slot_entry.h"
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

// Clicks a part of the current screen a little inside its top-left corner
// and runs the frames the click needs (it is seen a frame or two later, and a
// button blocks input for five frames).
void ClickPart(CGameRunner& r, CDisplayPart& part, int frames = 8) {
    int x = 0, y = 0;
    part.GetPosition(x, y);
    r.ClickAt(x + 6, y + 6);
    r.Frame(frames);
}

template <class Page>
Page* PageOf(CGameRunner& r) {
    auto* menu = dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene());
    return menu ? dynamic_cast<Page*>(menu->GetPage()) : nullptr;
}

// The sound panel's test sounds: each toggle switched on and off again (the
// voice alone after the first heroine).
void PressTestSounds(CGameRunner& r, bool all) {
    CConfigScene* options = PageOf<CConfigScene>(r);
    ASSERT_NE(options, nullptr);
    ClickPart(r, options->GetButton(2));  // the sound tab
    ASSERT_TRUE(r.FrameUntil([&] { return options->GetPanel() && options->GetPanel()->GetKind() == 2; }, 10));
    r.Frame(12);
    for (int toggle = all ? 0 : 2; toggle <= 2; ++toggle) {
        ClickPart(r, options->GetPanel()->GetButton(toggle));
        ClickPart(r, options->GetPanel()->GetButton(toggle));
    }
}

// Every unlocked track played through the track buttons.
void PressMusicTracks(CGameRunner& r) {
    CMusicRoomScene* room = PageOf<CMusicRoomScene>(r);
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->HasNoTrack());
    ClickPart(r, room->GetControl(CMusicRoomScene::kPlay));
    int played = 0;
    for (int t = 0; t < kMusicTrackCount; ++t) {
        if (!room->GetTrack(t).unlocked) continue;
        ClickPart(r, room->GetTrackButton(t));
        ++played;
    }
    EXPECT_GT(played, 1);
    ClickPart(r, room->GetControl(CMusicRoomScene::kStop));
}

// Every word selected, every word's picture opened in the contents (and back
// to the words), then every page of the contents turned.
void PressDictionary(CGameRunner& r) {
    auto words = [&] { return dynamic_cast<CDicWordScene*>(r.Switcher().GetCurrentScene()); };
    ASSERT_NE(words(), nullptr);
    r.Frame(10);  // the screen takes no input for its first half second
    const int count = static_cast<int>(words()->GetEntries().size());
    int tab = -1, pictures = 0;
    for (int k = 0; k < count; ++k) {
        if (words()->GetEntries()[static_cast<std::size_t>(k)].m_Tab >= 0) tab = words()->GetEntries()[static_cast<std::size_t>(k)].m_Tab;
        if (words()->GetEntries()[static_cast<std::size_t>(k)].m_Kind != CDicWordEntry::kWord) continue;
        ASSERT_GE(tab, 0) << k;
        // The word's tab scrolls its row into the list.
        r.ClickAt((tab < 5 ? 24 : 88) + 8, 72 + 40 * (tab % 5) + 8);
        r.Frame(14);
        const int top = words()->RowTop(k);
        ASSERT_TRUE(top > 66 && top + 24 < 326) << k;
        r.ClickAt(CDicWordScene::kTitleX + 8, top + 8);
        r.Frame(3);
        EXPECT_EQ(words()->GetSelected(), k);
        CButton* picture = words()->GetPictureButton(k);
        if (!picture) continue;
        ClickPart(r, *picture, 2);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 20)) << k;
        r.Frame(18);
        ++pictures;
        r.ClickAt(16 + 8, 332 + 8);  // back to the words
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 20)) << k;
        r.Frame(18);
    }
    EXPECT_GT(pictures, 0);
    r.ClickAt(16 + 8, 332 + 8);  // the contents
    ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 20));
    r.Frame(18);
    auto* contents = dynamic_cast<CDicContentsScene*>(r.Switcher().GetCurrentScene());
    ASSERT_NE(contents, nullptr);
    for (int page = 1; page <= 37; ++page) {
        r.ClickAt(482 + 6, 339 + 6);  // next page
        ASSERT_TRUE(r.FrameUntil([&] { return contents->GetSection() == page; }, 10)) << page;
        r.Frame(6);
    }
}

// Every page of each replay list shown, and the first entry of each list
// replayed to its end.
void PressReplays(CGameRunner& r, int replayScreen) {
    CPlayViewScene* page = PageOf<CPlayViewScene>(r);
    ASSERT_NE(page, nullptr);
    constexpr int kTabX[] = {216, 316, -1, 416};
    constexpr int kPageX[] = {216, 265, 316, 365, 416, 465, 516};
    for (int list : {0, 1, 3}) {
        page = PageOf<CPlayViewScene>(r);
        ASSERT_NE(page, nullptr) << list;
        r.ClickAt(kTabX[list] + 30, 32 + 10);
        ASSERT_TRUE(r.FrameUntil([&] { return page->GetList() == list; }, 10)) << list;
        r.Frame(6);
        const int entries = static_cast<int>(page->GetEntries(list).size());
        ASSERT_GT(entries, 0) << list;
        const int pages = std::min(7, (entries + 8) / 9);
        for (int p = 1; p < pages; ++p) {
            r.ClickAt(kPageX[p] + 20, 54 + 10);
            ASSERT_TRUE(r.FrameUntil([&] { return page->GetPage() == p; }, 10)) << list << "/" << p;
            r.Frame(6);
        }
        if (pages > 1) {
            r.ClickAt(kPageX[0] + 20, 54 + 10);
            ASSERT_TRUE(r.FrameUntil([&] { return page->GetPage() == 0; }, 10)) << list;
            r.Frame(6);
        }
        ASSERT_TRUE(page->GetGrid().IsActive(0)) << list;
        int x = 0, y = 0;
        CSlotEntry::GetPlacePosition(0, x, y);
        r.ClickAt(x + 85, y + 60);
        ASSERT_TRUE(r.WaitForScreen(replayScreen, 30)) << list;
        // Clicks through its messages and choices until the page is back; a
        // click only where one is awaited, so that none reaches the page.
        int frames = 0;
        ASSERT_TRUE(r.FrameUntil(
            [&] {
                if (PageOf<CPlayViewScene>(r) != nullptr) return true;
                auto* host = dynamic_cast<CGameSceneHost*>(r.Switcher().GetCurrentScene());
                if (!host || ++frames % 4 != 0) return false;
                if (host->GetCurrentType() == kGameSceneChoice) {
                    r.ClickAt(CChoiceListScene::kRowX + 16, CChoiceListScene::kFirstRowY + 10);
                } else if (host->GetCurrentType() == kGameSceneAdventure) {
                    CAdvScene* adv = host->GetAdvScene();
                    if (adv && adv->IsMessageShown() && !adv->GetMessageText().IsBusy()) r.ClickAt(320, 200);
                }
                return false;
            },
            900))
            << list;
        r.Frame(20);
    }
}

// Presses main-menu button b (showing its group first), runs inside on the
// screen it calls, and comes back.
void PressAndReturn(CGameRunner& r, int b, const std::function<void()>& inside = {}) {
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
    if (inside) {
        inside();
        if (::testing::Test::HasFatalFailure()) return;
    }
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
        // Every picture, portrait, replay and track of the galleries unlocked.
        for (const ViewEntry& entry : r.Game().GetViewTable().GetEntries()) globals.Set(entry.id, 1);
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 1);
        // Every button that calls a screen, and quit answered "No", in each
        // heroine's voice; the pages press what they play or show once, the
        // options' voice test in every voice.
        for (int h = 1; h <= 5; ++h) {
            r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kVoiceHeroine, h);
            const bool first = h == 1;
            for (int b : {1, 4, 5, 7, 8, 9, 10, 11}) {
                std::function<void()> inside;
                if (b == 5) inside = [&] { PressTestSounds(r, first); };
                if (first && b == 4) inside = [&] { PressDictionary(r); };
                if (first && b == 9) inside = [&] { PressReplays(r, kScreenGameSceneReplay); };
                if (first && b == 10) inside = [&] { PressMusicTracks(r); };
                if (first && b == 11) inside = [&] { PressReplays(r, kScreenGameAnimeReplay); };
                PressAndReturn(r, b, inside);
                if (::testing::Test::HasFatalFailure()) return;
            }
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
        // The voice test without a heroine's voice.
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kVoiceHeroine, 0);
        PressAndReturn(r, 5, [&] { PressTestSounds(r, false); });
        if (::testing::Test::HasFatalFailure()) return;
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
        // The opening movie, skipped after a few frames (one that does not
        // open ends by itself).
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        host->RequestGameScene(kGameSceneMovie);
        r.Frame(5);
        r.MoveMouse(320, 240);
        Headless().Click(3);
        EXPECT_TRUE(r.FrameUntil([&] { return host->GetCurrentType() != kGameSceneMovie; }, 10));
    });
    for (const std::string& name : log.Missing()) ADD_FAILURE() << "asked for and missing: " << name;
}
