// The words on the sample game's system bar, met as a player meets them: in a
// new game, the bar button that says LOAD opens the page in load mode, so a
// click on an empty slot saves nothing; the one that says SAVE saves into it.
// The button is found by the word the sample drew on its picture, never by
// its number, so a word drawn on the wrong picture fails here. And every cell
// of the bar shows whole on the screen, on both pages and on the dictionary
// screens' bar, which shows some of the same pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/game_state.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/parts/text_panel.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/headless/headless_backend.h"
#include "screens/dic_names.h"
#include "screens/main_menu_items.h"
#include "screens/mode_menu.h"
#include "screens/save_load_scene.h"
#include "screens/save_load_slots.h"
#include "tests/support/game_runner.h"
#include "tests/support/rgb_bmp.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

// Where a word stands on the system bar: the button whose picture carries it
// and the middle of the word in the button's first cell (the normal look).
struct SBarWord {
    int button = -1;
    int x = 0, y = 0;  // inside the cell
};

// Finds the word among the labels the sample drew on the bar's pictures
// "obj\k_000_002.bmp" .. "obj\k_000_014.bmp" (buttons 0 to 12).
SBarWord FindBarWord(const std::string& word) {
    const CTempFolder folder;
    demo::ClearLabelCounts();
    EXPECT_TRUE(demo::WriteAdventureFiles(folder.GetPath()));
    SBarWord found;
    for (const demo::SCheckedPicture& picture : demo::GetCheckedPictures()) {
        int number = -1;
        if (std::sscanf(picture.name.c_str(), "obj\\k_000_%d.bmp", &number) != 1 || number < 2 || number > 14)
            continue;
        const int cellHeight = picture.height / 4;
        for (const auto& label : picture.labels) {
            if (label.text != word || label.ink.top >= cellHeight) continue;
            EXPECT_EQ(found.button, -1) << "\"" << word << "\" is on two bar buttons";
            found.button = number - 2;
            found.x = (label.ink.left + label.ink.right) / 2;
            found.y = (label.ink.top + label.ink.bottom) / 2;
        }
    }
    demo::ClearLabelCounts();
    return found;
}

CAdvScene* Adventure() {
    CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
    return host && host->GetCurrentType() == kGameSceneAdventure ? host->GetAdvScene() : nullptr;
}

CSaveLoadScene* SavePage(CGameRunner& r) {
    auto* menu = dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene());
    return menu ? dynamic_cast<CSaveLoadScene*>(menu->GetPage()) : nullptr;
}

// Logo, notice, title, main menu, "new game", to the first message typed in
// full with the message window and its bar slid in.
bool StartNewGame(CGameRunner& r) {
    r.Frame(10);
    for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
        if (!r.ClickUntil(next, 80, 320, 300)) return false;
        r.Frame(30);
    }
    r.Frame(20);
    r.ClickAt(kMainMenuButtons[0].x + 80, kMainMenuButtons[0].y + 20);
    if (!r.WaitForScreen(kScreenGame, 60)) return false;
    return r.FrameUntil(
        [] {
            CAdvScene* adv = Adventure();
            return adv && adv->IsMessageShown() && !adv->GetMessageText().IsBusy() && adv->GetFrameBars().IsShown();
        },
        600);
}

// The light frame round every cell of the bar's pictures, and the words' ink
// (white, grey on a disabled cell): colours that survive every back-buffer depth.
constexpr std::uint32_t kCellFrame = 0xE0E0E0;

// Whether the cell (x, y, w, h) shows whole on the screen: inside 640 x 480,
// its frame at all four corners, and ink inside it; a reason otherwise.
std::string CellShows(CGameRunner& r, int x, int y, int w, int h) {
    if (x < 0 || y < 0 || x + w > 640 || y + h > 480) return "the cell runs past the screen";
    CSurfaceBase& back = *r.Game().GetScreen()->GetBackBuffer();
    for (POINT corner : {POINT{x, y}, POINT{x + w - 1, y}, POINT{x, y + h - 1}, POINT{x + w - 1, y + h - 1}})
        if (pictures::GetRgb(back, corner.x, corner.y) != kCellFrame)
            return "no frame at (" + std::to_string(corner.x) + "," + std::to_string(corner.y) + ")";
    int ink = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const std::uint32_t c = pictures::GetRgb(back, px, py);
            ink += c == 0xFFFFFF || c == 0xB0B0B0;
        }
    return ink >= 20 ? "" : "no word";
}

// The bar's buttons that show on the current page, each where the bar put it.
void ExpectBarShowsWhole(CGameRunner& r, CAdvSystemBar& bar) {
    for (int i = 0; i < CAdvSystemBar::kButtons; ++i) {
        CButton& button = bar.GetButton(i);
        if (button.GetAlpha() == 0) continue;
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPosition(x, y);
        button.GetSprite().GetCellSize(w, h);
        EXPECT_EQ(CellShows(r, x, y, w, h), "") << "button " << i << " at (" << x << "," << y << ")";
    }
}

}  // namespace

TEST(SampleBarWords, TheButtonThatSaysLoadNeverSavesAndTheOneThatSaysSaveDoes) {
    struct Case {
        const char* word;
        bool writes;  // a click on an empty slot fills it
    };
    const Case cases[] = {{"LOAD", false}, {"SAVE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const SBarWord word = FindBarWord(c.word);
        ASSERT_NE(word.button, -1) << "no bar button says " << c.word;
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            ASSERT_TRUE(StartNewGame(r));
            ASSERT_FALSE(r.Folder().Exists("save/save01.sav"));
            const POINT place = CAdvSystemBar::ButtonPlace(word.button, false, 320);
            r.ClickAt(place.x + word.x, place.y + word.y);
            ASSERT_TRUE(r.FrameUntil([&] { return SavePage(r) != nullptr; }, 30));
            r.Frame(35);  // the menu's input blocks pass
            CSaveLoadScene* page = SavePage(r);
            ASSERT_NE(page, nullptr);
            ASSERT_FALSE(page->GetSlot(0).IsUsed());
            r.ClickAt(300, 110);  // slot 1, empty
            r.Frame(5);
            EXPECT_EQ(page->GetSlot(0).IsUsed(), c.writes);
            EXPECT_EQ(page->IsEditing(), c.writes);
            EXPECT_EQ(r.Folder().Exists("save/save01.bmp"), c.writes);
            if (page->IsEditing()) {
                r.ClickAt(300, 400);  // a click elsewhere ends the comment
                ASSERT_TRUE(r.FrameUntil([&] { return !page->IsEditing(); }, 10));
            }
            r.MoveMouse(320, 240);
            Headless().Click(3);  // back to the game; the page writes its slots
            ASSERT_TRUE(r.WaitForScreen(kScreenGame, 30));
            r.Frame(2);
            // Every slot file is written as the page closes; slot 1's carries
            // a save only when one was made, and only then has a picture.
            CGameState slot;
            EXPECT_EQ(LoadSaveSlot("save01.sav", slot), ESlotLoad::kLoaded);
            EXPECT_EQ(slot.GetValue(kSlotUsed), c.writes ? 1 : 0);
            EXPECT_EQ(r.Folder().Exists("save/save01.bmp"), c.writes);
        });
    }
}

TEST(SampleBarWords, EveryBarCellShowsWholeOnBothPagesAndOnTheDictionary) {
    const SBarWord more = FindBarWord("MORE");
    ASSERT_NE(more.button, -1);
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        ASSERT_TRUE(StartNewGame(r));
        CAdvSystemBar& bar = *Adventure()->GetFrameBars().GetSystemBar();
        r.MoveMouse(320, 100);
        r.Frame(2);
        r.SaveFrame("sample_bar_page_a");
        ExpectBarShowsWhole(r, bar);
        const POINT place = CAdvSystemBar::ButtonPlace(more.button, false, 320);
        r.ClickAt(place.x + more.x, place.y + more.y);
        ASSERT_TRUE(r.FrameUntil([&] { return bar.IsPageB(); }, 10));
        r.MoveMouse(320, 100);
        r.Frame(5);
        r.SaveFrame("sample_bar_page_b");
        ExpectBarShowsWhole(r, bar);
    });
    // The dictionary screens' bar: the badges and buttons of the adventure
    // bar's pictures, at the places that bar gives them.
    CGameRunner dictionary;
    dictionary.Run([&](CGameRunner& r) {
        r.Frame(2);
        r.MoveMouse(320, 100);
        r.Switcher().CallScene(kScreenDicContents);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 10));
        r.FrameUntil([&] { return !r.Game().GetSceneManager()->IsTransitionRunning(); }, 60);
        r.Frame(5);
        r.SaveFrame("sample_bar_dictionary");
        auto expectWhole = [&](std::string picture, dic::BarPlace at) {
            for (char& c : picture)
                if (c == '\\') c = '/';
            const SRgbPicture strip = ReadRgbBmp(r.Folder().ReadFile(picture));
            EXPECT_EQ(CellShows(r, at.x, at.y, strip.width, strip.height / 4), "") << picture;
        };
        for (int i = 0; i < 4; ++i) expectWhole(dic::kBarSprites[i], dic::kBarSpritePlaces[i]);
        for (int i = 0; i < 3; ++i) expectWhole(dic::kBarButtons[i], dic::kBarButtonPlaces[i]);
    });
}
