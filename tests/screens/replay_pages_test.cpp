/*
 * Tests for the scene-replay and animation-replay pages, driven frame by frame through a headless
 * game runner. Helpers open a page through the scene switcher and find the CPlayViewScene held by
 * the current CModeMenu. They click grid places at their centres and write marker values into the
 * live game state before a replay, so a test can check after the return that the replay left them
 * as they were. Tests call Mark before OpenPage and ExpectMarked only once PlayToReturn has
 * brought the page back. The cases cover the thumbnail grid on its own, number parsing and page
 * counts, unlocking through global variables, definition files and the page's picture after a
 * return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/headless/headless_window_system.h"
#include "screens/anime_replay_page.h"
#include "screens/mode_menu.h"
#include "screens/scene_replay_page.h"
#include "screens/slot_entry.h"
#include "story/replay_flow_controller.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/replays.h"

namespace {

using demo::replays::UnlockVariable;

// Gives null unless the switcher's current scene is a CModeMenu whose page is a CPlayViewScene, so
// tests can poll it while the screen is still changing.
CPlayViewScene* Page(CGameRunner& r) {
    auto* menu = dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene());
    return menu ? dynamic_cast<CPlayViewScene*>(menu->GetPage()) : nullptr;
}

// The centre of a grid place.
void PlaceCentre(int place, int& x, int& y) {
    // The result is the place's top-left corner moved by (85, 60); a place at (20, 30) gives (105,
    // 90).
    CSlotEntry::GetPlacePosition(place, x, y);
    x += 85;
    y += 60;
}

// With keep set, CallSceneKeeping is used, so the scene that was running stays on the return stack
// and can be resumed; the running-game test depends on this to get back to kScreenGame.
bool OpenPage(CGameRunner& r, int screen, bool keep = false) {
    if (keep)
        r.Switcher().CallSceneKeeping(screen);
    else
        r.Switcher().CallScene(screen);
    if (!r.WaitForScreen(screen, 10)) return false;
    // The 35 frames let the page finish opening before Page looks for it; false means the screen
    // never came or no replay page is inside the menu.
    r.Frame(35);
    return Page(r) != nullptr;
}

// Clicks through the replay's messages and choices until the page is back.
bool PlayToReturn(CGameRunner& r, int page) {
    // The replay is not driven through its script; ClickUntil keeps clicking until the runner
    // reports the page's screen again, with 150 as its limit, and gives false if it never does.
    return r.ClickUntil(page, 600, 320, 150);
}

// ExpectMarked checks these same two value slots and text slot, so the two helpers must change
// together.
void Mark(CGameState& state) {
    state.SetValue(50, 1234);
    state.SetValue(220, 7);
    state.SetText(5, "marker");
}

// The flow values a replay uses, as the live game had them.
constexpr int kFlowValues[] = {118, 177, 180, 181, 182, 231};
// The values come back in kFlowValues order, and ExpectMarked's default is a zero vector of the
// same length, so the two must stay in step.
std::vector<int> FlowValues(const CGameState& state) {
    std::vector<int> values;
    for (int v : kFlowValues) values.push_back(state.GetValue(v));
    return values;
}

// The marks, and the flow values as they were before the replay (all 0 when
// no story was running).
void ExpectMarked(const CGameState& state, const std::vector<int>& flow = std::vector<int>(std::size(kFlowValues))) {
    EXPECT_EQ(state.GetValue(50), 1234);
    EXPECT_EQ(state.GetValue(220), 7);
    EXPECT_EQ(state.GetText(5), "marker");
    // The whole vector is compared, so any single flow value that the replay left changed fails
    // here.
    EXPECT_EQ(FlowValues(state), flow);
}

// The whole picture once the pointer rests where nothing reacts to it.
std::uint64_t SettledPicture(CGameRunner& r) {
    // The pointer is parked at (320, 470) and 30 frames pass so hover and fade effects settle; the
    // hash covers the whole back buffer, so any changed pixel changes it.
    r.MoveMouse(320, 470);
    r.Frame(30);
    return pictures::HashAll(*r.Game().GetScreen()->GetBackBuffer());
}

}  // namespace

TEST(ThumbnailGrid, CounterPlacesAndClickTiming) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        // The listener records places in call order, so the checks see both how many clicks came
        // and which places they came from.
        struct Listener : CSlotEntryListener {
            std::vector<int> places;
            void OnEntryClick(int place) override { places.push_back(place); }
        } listener;
        CSlotEntry grid;
        grid.SetGame(&r.Game());
        grid.SetListener(&listener);

        // Each place owns five digit widgets, and SetCounter fills those of place 0 for 3 of 12.
        // Digits 1 to 4 sit 8 pixels apart, from x 24 to 56 at y 196, while digit 0 gets no width.
        grid.SetCounter(0, 3, 12);
        const int wide[5] = {24, 32, 40, 48, 56};
        for (int i = 1; i < 5; ++i) {
            int x = 0, y = 0;
            grid.GetDigit(i).GetPosition(x, y);
            EXPECT_EQ(x, wide[i]) << i;
            EXPECT_EQ(y, 196);
            int w = 0, h = 0;
            grid.GetDigit(i).GetCellSize(w, h);
            EXPECT_GT(w, 0) << i;
        }
        int w = 0, h = 0;
        grid.GetDigit(0).GetCellSize(w, h);
        EXPECT_EQ(w, 0);  // no tens for 3
        grid.SetCounter(4, 3, 5);
        // Below ten the total has no tens and the characters close up.
        const int narrow[5] = {-1, 182 + 20, 182 + 28, -1, 182 + 36};
        for (int i = 0; i < 5; ++i) {
            int x = 0, y = 0, cw = 0, ch = 0;
            // The digits of place p have indices p * 5 to p * 5 + 4, so place 4 uses 20 to 24.
            // With the total 5, digits 0 and 3 are empty, and 1, 2 and 4 sit at offsets 20, 28 and
            // 36 from 182.
            grid.GetDigit(4 * 5 + i).GetCellSize(cw, ch);
            if (narrow[i] < 0) {
                EXPECT_EQ(cw, 0) << i;
                continue;
            }
            grid.GetDigit(4 * 5 + i).GetPosition(x, y);
            EXPECT_EQ(x, narrow[i]) << i;
        }

        // Place 1 is shown locked and place 0 gets a picture; a press on the locked place followed
        // by six updates must report nothing.
        grid.ShowLocked(1);
        grid.ShowEntry(0, "sc\\pv1_000.bmp");
        EXPECT_TRUE(grid.IsActive(0));
        EXPECT_FALSE(grid.IsActive(1));
        int x = 0, y = 0;
        PlaceCentre(1, x, y);
        grid.HitTest(x, y, true);
        for (int i = 0; i < 6; ++i) grid.Update();
        EXPECT_TRUE(listener.places.empty());  // a locked place does not react

        PlaceCentre(0, x, y);
        grid.HitTest(x, y, true);
        EXPECT_EQ(grid.GetButton(0).GetState(), CButton::kPressed);
        // A click is reported only after a delay. After three rounds of Update and release, the
        // button is still pressed and nothing is reported; the fourth round reports place 0.
        for (int i = 0; i < 3; ++i) {
            grid.Update();
            grid.HitTest(x, y, false);
        }
        EXPECT_TRUE(listener.places.empty());
        EXPECT_EQ(grid.GetButton(0).GetState(), CButton::kPressed);
        grid.Update();
        grid.HitTest(x, y, false);
        EXPECT_EQ(listener.places, std::vector<int>{0});

        // After Reset, place 0 is inactive again, so a new press adds no click and the count stays
        // at one.
        grid.Reset();
        EXPECT_FALSE(grid.IsActive(0));
        grid.HitTest(x, y, true);
        for (int i = 0; i < 6; ++i) grid.Update();
        EXPECT_EQ(listener.places.size(), 1u);
        EXPECT_EQ(grid.GetDirtyRectCount() >= 0, true);
    });
}

TEST(ReplayPages, DefinitionNumbersAndPageButtons) {
    // A field that does not parse gives back the default passed in; a signed value such as "-2" is
    // read as a number.
    EXPECT_EQ(ReadPlayViewNumber("13", 5), 13);
    EXPECT_EQ(ReadPlayViewNumber("-2", 5), -2);
    EXPECT_EQ(ReadPlayViewNumber("abc", 5), 5);
    EXPECT_EQ(ReadPlayViewNumber("", 0), 0);
    // The pairs show nine entries per page: 1 and 9 give one page, 10 gives two and 63 gives
    // seven. Both 0 and 64 give 0.
    const int counts[][2] = {{0, 0}, {1, 1}, {9, 1}, {10, 2}, {63, 7}, {64, 0}};
    for (const auto& c : counts) EXPECT_EQ(CPlayViewScene::PageCount(c[0]), c[1]) << c[0];
}

TEST(ReplayPages, SceneReplayOfListOneEntryThirteen) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        // Entries 0 to 13 of list 1 are unlocked, except entry 2, and also entry 0 of list 3. List
        // 0 is left wholly locked, so its first place must be inactive.
        for (int e = 0; e < 14; ++e)
            if (e != 2) globals.Set(UnlockVariable(1, e), 1);
        globals.Set(UnlockVariable(3, 0), 1);
        CGameState& live = *r.Game().GetGameState();
        Mark(live);  // the page keeps the state it opened on
        ASSERT_TRUE(OpenPage(r, kScreenSceneReplay));
        CPlayViewScene& page = *Page(r);
        EXPECT_EQ(page.GetEntries(0).size(), 15u);
        EXPECT_EQ(page.GetEntries(2).size(), 0u);
        EXPECT_FALSE(page.GetGrid().IsActive(0));  // list 0 is locked
        // Tabs sit 100 pixels apart at x 216, 316 and 416 for lists 0, 1 and 3, and the click
        // lands 30 right and 10 below a tab's corner.
        r.ClickAt(316 + 30, 32 + 10);              // tab 1
        ASSERT_TRUE(r.FrameUntil([&] { return page.GetList() == 1; }, 10));
        r.Frame(5);
        EXPECT_FALSE(page.GetGrid().IsActive(2));
        EXPECT_TRUE(page.GetGrid().IsActive(3));
        // An alpha of 256 shows a page button and 0 hides it, so list 1 has a second page but no
        // third, which is 10 to 18 entries by PageCount.
        EXPECT_EQ(page.GetPageButton(1).GetAlpha(), 256);
        EXPECT_EQ(page.GetPageButton(2).GetAlpha(), 0);
        r.SaveFrame("replay_scene_page");
        r.ClickAt(265 + 20, 54 + 10);  // page 2
        ASSERT_TRUE(r.FrameUntil([&] { return page.GetPage() == 1; }, 10));
        r.Frame(5);
        // A line is put in the history first so that the zero count checked below shows the replay
        // start emptied it.
        CTextHistory::Global().Add(1, "a line");
        const std::size_t stack = r.Switcher().GetReturnStackSize();
        int x = 0, y = 0;
        // Pages count from 0, so page 1 starts at entry 9, and place 4 there is entry 9 + 4 = 13,
        // the value expected in slot 182, with the list, 1, in slot 181.
        PlaceCentre(4, x, y);
        r.ClickAt(x, y);
        ASSERT_TRUE(r.WaitForScreen(kScreenGameSceneReplay, 30));
        EXPECT_EQ(live.GetValue(180), 1);
        EXPECT_EQ(live.GetValue(181), 1);
        EXPECT_EQ(live.GetValue(182), 13);
        // Slot 177 is 0 for a scene replay, while the animation replay test expects 1 there.
        EXPECT_EQ(live.GetValue(177), 0);
        EXPECT_EQ(CTextHistory::Global().GetCount(), 0);
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), stack + 1);  // the extras menu kept
        r.Frame(70);
        r.SaveFrame("replay_scene_playing");
        ASSERT_TRUE(PlayToReturn(r, kScreenSceneReplay));
        r.Frame(3);
        ASSERT_NE(Page(r), nullptr);
        ExpectMarked(live);
    });
}

// A fresh sample game's scene-replay page shows, on every list it has a tab
// for, unlocked and locked entries, as "save\gdata.sav" of the sample holds
// them (the animation replays are open whatever it holds).
TEST(ReplayPages, AFreshSampleShowsUnlockedAndLockedScenes) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        ASSERT_TRUE(OpenPage(r, kScreenSceneReplay));
        CPlayViewScene& page = *Page(r);
        const struct {
            int list, tabX;
        } tabs[] = {{0, 216}, {1, 316}, {3, 416}};
        for (const auto& tab : tabs) {
            r.ClickAt(tab.tabX + 30, 32 + 10);
            ASSERT_TRUE(r.FrameUntil([&] { return page.GetList() == tab.list; }, 10)) << tab.list;
            r.Frame(5);
            // At most nine places show on the first page, so only those entries are compared
            // against the grid.
            const std::size_t shown = std::min<std::size_t>(page.GetEntries(tab.list).size(), 9);
            int active = 0;
            for (std::size_t place = 0; place < shown; ++place) {
                const bool unlocked = page.GetEntries(tab.list)[place].unlocked;
                EXPECT_EQ(page.GetGrid().IsActive(static_cast<int>(place)), unlocked) << tab.list << " " << place;
                active += unlocked ? 1 : 0;
            }
            // Each tabbed list must show at least one unlocked and at least one locked place on
            // its first page.
            EXPECT_GT(active, 0) << "list " << tab.list << " shows no unlocked entry";
            EXPECT_LT(active, static_cast<int>(shown)) << "list " << tab.list << " shows no locked entry";
            // The pointer is moved off the grid so that no hover effect shows in the saved frame.
            r.MoveMouse(620, 300);
            r.Frame(5);
            r.SaveFrame("replay_fresh_scene_list" + std::to_string(tab.list));
        }
        ASSERT_TRUE(OpenPage(r, kScreenAnimeReplay));
        CPlayViewScene& anime = *Page(r);
        const std::size_t shown = std::min<std::size_t>(anime.GetEntries(0).size(), 9);
        ASSERT_GT(shown, 0u);
        for (std::size_t place = 0; place < shown; ++place) EXPECT_TRUE(anime.GetGrid().IsActive(static_cast<int>(place)));
        r.MoveMouse(620, 300);
        r.Frame(5);
        r.SaveFrame("replay_fresh_anime");
    });
}

TEST(ReplayPages, AnimeReplayFromTheMenuReturnsWithTheStateUnchanged) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGameState& live = *r.Game().GetGameState();
        Mark(live);
        ASSERT_TRUE(OpenPage(r, kScreenAnimeReplay));
        CPlayViewScene& page = *Page(r);
        ASSERT_NE(dynamic_cast<CAnimePlayViewScene*>(&page), nullptr);
        // Every entry unlocked, whatever the globals hold.
        for (int p = 0; p < 5; ++p) EXPECT_TRUE(page.GetGrid().IsActive(p)) << p;
        EXPECT_EQ(page.GetEntries(1)[5].route, 1);
        EXPECT_EQ(page.GetEntries(1)[5].scene, 26);
        r.SaveFrame("replay_anime_page");
        // Route 0, scene 25: trainee 1's event 10, one script.
        int x = 0, y = 0;
        // Place 3 of the first page is entry 3 of list 0, which the expectations below check as
        // route 0, scene 25.
        PlaceCentre(3, x, y);
        r.ClickAt(x, y);
        ASSERT_TRUE(r.WaitForScreen(kScreenGameAnimeReplay, 30));
        EXPECT_EQ(live.GetValue(177), 1);
        EXPECT_EQ(live.GetValue(181), 0);
        EXPECT_EQ(live.GetValue(182), 25);
        r.Frame(70);
        r.SaveFrame("replay_anime_playing");
        ASSERT_TRUE(PlayToReturn(r, kScreenAnimeReplay));
        r.Frame(3);
        ExpectMarked(live);
    });
}

TEST(ReplayPages, AReplayFromARunningGameLeavesItsStateAndSavesTheCopy) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        // A game is started so that the replay runs while a story has its own flow values, which
        // are recorded before the page opens.
        r.Switcher().RequestScene(kScreenRelayGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 30));
        r.Frame(10);
        CGameState& live = *r.Game().GetGameState();
        Mark(live);
        const std::vector<int> flow = FlowValues(live);  // the running story's own
        r.Game().GetGlobalVariables()->Set(UnlockVariable(3, 0), 1);
        // The page is opened with keep, so the running game stays on the return stack beneath the
        // menu.
        ASSERT_TRUE(OpenPage(r, kScreenSceneReplay, true));
        r.ClickAt(416 + 30, 32 + 10);  // tab 3: the endings
        ASSERT_TRUE(r.FrameUntil([&] { return Page(r) && Page(r)->GetList() == 3; }, 10));
        r.Frame(5);
        int x = 0, y = 0;
        PlaceCentre(0, x, y);
        r.ClickAt(x, y);
        ASSERT_TRUE(r.WaitForScreen(kScreenGameSceneReplay, 30));
        // The ending list is 3, and that list number is what slot 181 holds once the replay
        // starts.
        EXPECT_EQ(live.GetValue(181), 3);
        ASSERT_TRUE(PlayToReturn(r, kScreenSceneReplay));
        r.Frame(3);
        ExpectMarked(live, flow);
        // The game scene host still exists after the replay, and a headless click with argument 3
        // then leaves the menu for the kept game.
        EXPECT_NE(CGameSceneHost::GetCurrentHost(), nullptr);
        // Leaving the menu goes back to the game, which keeps its state.
        r.MoveMouse(320, 240);
        Headless().Click(3);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 20));
        ExpectMarked(live, flow);
    });
    // The check runs after Run has returned, on the runner's folder, where the save file must have
    // been written.
    EXPECT_TRUE(runner.Folder().Exists("save/save99.sav"));
}

TEST(ReplayPages, HandWrittenDefinitionsAndNumbersThatAreNotNumbers) {
    CGameRunner runner;
    // A field that is not a number keeps the one read before it, across the
    // files, and starts at 0.
    runner.Folder().WriteFile("cfg/playview1.txt", "/ comment\r\nsc\\a.bmp,x,scr\\a.txt\r\nsc\\b.bmp,7,scr\\b.txt\r\n");
    runner.Folder().WriteFile("cfg/playview2.txt", "sc\\c.bmp,?,scr\\c.txt\r\n");
    runner.Folder().WriteFile("cfg/playview4.txt", "");
    runner.Folder().WriteFile("pt/playview1.txt", "sc\\d.bmp,r,s\r\nsc\\e.bmp,1,26\r\n");
    runner.Folder().WriteFile("pt/playview2.txt", "sc\\f.bmp,3,z\r\n");
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        // Setting variable 0 to 1 unlocks a.bmp. Variable 7 holds 2, whose bit 0 is clear, so both
        // entries that use 7 stay locked.
        globals.Set(0, 1);
        globals.Set(7, 2);  // bit 0 clear: locked
        ASSERT_TRUE(OpenPage(r, kScreenSceneReplay));
        CPlayViewScene* page = Page(r);
        ASSERT_EQ(page->GetEntries(0).size(), 2u);
        EXPECT_TRUE(page->GetEntries(0)[0].unlocked);  // variable 0
        EXPECT_FALSE(page->GetEntries(0)[1].unlocked);
        EXPECT_EQ(page->GetEntries(0)[1].script, "scr\\b.txt");
        ASSERT_EQ(page->GetEntries(1).size(), 1u);
        EXPECT_FALSE(page->GetEntries(1)[0].unlocked);  // still variable 7
        EXPECT_TRUE(page->GetEntries(3).empty());
        EXPECT_TRUE(page->GetGrid().IsActive(0));
        EXPECT_FALSE(page->GetGrid().IsActive(1));
        // With one entry per shown list, only the first page button is visible.
        EXPECT_EQ(page->GetPageButton(0).GetAlpha(), 256);
        EXPECT_EQ(page->GetPageButton(1).GetAlpha(), 0);
        // The back button leaves the menu.
        r.ClickAt(565 + 20, 54 + 10);
        ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenSceneReplay; }, 20));

        ASSERT_TRUE(OpenPage(r, kScreenAnimeReplay));
        page = Page(r);
        ASSERT_EQ(page->GetEntries(0).size(), 2u);
        // The pt lines hold a picture, a route and a scene. "r" and "s" fall back to the starting
        // 0. The e line gives 1 and 26, and in the second file "z" keeps scene 26 while the route
        // becomes 3.
        EXPECT_EQ(page->GetEntries(0)[0].route, 0);
        EXPECT_EQ(page->GetEntries(0)[0].scene, 0);
        EXPECT_EQ(page->GetEntries(0)[1].route, 1);
        EXPECT_EQ(page->GetEntries(0)[1].scene, 26);
        ASSERT_EQ(page->GetEntries(1).size(), 1u);
        EXPECT_EQ(page->GetEntries(1)[0].route, 3);
        EXPECT_EQ(page->GetEntries(1)[0].scene, 26);
        EXPECT_TRUE(page->GetEntries(1)[0].unlocked);
    });
}

// Back from a replay, the page shows whole at once, as it did before the
// replay, whichever of the two pages ran it.
TEST(ReplayPages, APageIsDrawnWholeWhenAReplayReturnsToIt) {
    // Each screen gets a fresh runner, so the second run does not see state from the first.
    for (int screen : {kScreenAnimeReplay, kScreenSceneReplay}) {
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            r.Frame(2);
            r.Game().GetGlobalVariables()->Set(UnlockVariable(0, 0), 1);
            ASSERT_TRUE(OpenPage(r, screen));
            const std::uint64_t before = SettledPicture(r);
            r.SaveFrame("replay_return_before_" + std::to_string(screen));
            int x = 0, y = 0;
            // Scene replays use place 0, which holds the entry unlocked just above, and animation
            // replays use place 3.
            PlaceCentre(screen == kScreenSceneReplay ? 0 : 3, x, y);
            r.ClickAt(x, y);
            ASSERT_TRUE(r.WaitForScreen(screen == kScreenSceneReplay ? kScreenGameSceneReplay : kScreenGameAnimeReplay, 30));
            ASSERT_TRUE(PlayToReturn(r, screen));
            const std::uint64_t after = SettledPicture(r);
            r.SaveFrame("replay_return_after_" + std::to_string(screen));
            // The hash taken before the replay and the one taken after must match, with the
            // pointer parked at the same spot both times.
            EXPECT_EQ(after, before) << screen;
        });
    }
}

// With a transition pending, the scene-replay page's back button marks it
// running and draws the menu into its picture; it runs no scene of its own
// (a scene change waiting in the switcher is not carried out by the button).
TEST(ReplayPages, TheBackButtonRunsNoScenes) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.Switcher().CallScene(kScreenSceneReplay);
        ASSERT_TRUE(r.WaitForScreen(kScreenSceneReplay, 10));
        r.Frame(35);
        CPlayViewScene* page = Page(r);
        ASSERT_NE(page, nullptr);
        CSceneManager& manager = *r.Game().GetSceneManager();
        // A started transition is needed so the test can check afterwards that the back button
        // leaves the manager in kStarted.
        ASSERT_TRUE(manager.StartTransition(2, 10));
        ASSERT_EQ(manager.GetState(), CSceneManager::kStarted);
        // The menu stays alive on the return stack while another screen waits.
        r.Switcher().CallSceneKeeping(kScreenMusicRoom);
        // The button's handler is called directly instead of by a click, so no frame runs between
        // the call and the checks below.
        page->OnButtonClickDone(CPlayViewScene::kBackButton);
        EXPECT_EQ(r.Switcher().GetCurrentScene(), nullptr);  // nothing was switched
        EXPECT_EQ(manager.GetState(), CSceneManager::kStarted);  // started again by the button
        r.Frame(20);
        EXPECT_EQ(r.GetScreenId(), kScreenSceneReplay);  // the menu, resumed
    });
}
