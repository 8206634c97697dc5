/*
 * Runs the event and portrait galleries in a headless game and checks how entries become pages,
 * grid cells, counters and viewers. Pure helpers (page counting, button picture names, definition
 * parsing) are called directly. Screen tests open the gallery through the scene switcher, reach
 * the page through the mode menu, and drive it with clicks and frames. One portrait test swaps in
 * a scripted animation and updates the page by hand, so each frame's bar alpha and play mode can
 * be checked exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/global_variables.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_window_system.h"
#include "screens/cg_gallery.h"
#include "screens/mode_menu.h"
#include "screens/portrait_gallery.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/galleries.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace {

// Null when the current scene is not the mode menu.
CModeMenu* Menu(CGameRunner& r) { return dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene()); }

template <class Page>
Page* PageOf(CGameRunner& r) {
    CModeMenu* menu = Menu(r);
    // Null too when the menu holds a page of another type.
    return menu ? dynamic_cast<Page*>(menu->GetPage()) : nullptr;
}

void Open(CGameRunner& r, int id) {
    r.Switcher().CallScene(id);
    // The 35 frames let the gallery finish appearing before input is sent.
    ASSERT_TRUE(r.WaitForScreen(id, 10));
    r.Frame(35);
}

// The middle of a grid place.
void ClickPlace(CGameRunner& r, int place) {
    int x = 0, y = 0;
    // The place position is the cell's top-left corner; the click lands 80 right and 60 down from
    // it.
    CSlotEntry::GetPlacePosition(place, x, y);
    r.ClickAt(x + 80, y + 60);
}

// Headless button 3 is the right button.
void RightClick(CGameRunner&) { Headless().Click(3); }

}  // namespace

TEST(Gallery, PageButtonsCountNinePerPageAndDropOverlongLists) {
    const struct {
        std::size_t entries;
        int maxPages, pages;
    } cases[] = {{0, 7, 0}, {1, 7, 1}, {9, 7, 1}, {10, 7, 2}, {63, 7, 7}, {64, 7, 0}, {45, 5, 5}, {46, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(GalleryPageCount(c.entries, c.maxPages), c.pages) << c.entries;
    // The picture number grows with the button index: 0 gives 008 and 6 gives 014.
    EXPECT_EQ(GalleryPageButtonPicture(0), "obj\\d_000_008.bmp");
    EXPECT_EQ(GalleryPageButtonPicture(6), "obj\\d_000_014.bmp");
}

TEST(Gallery, DefinitionsGiveEntriesCountsAndOnlyKeptUnlockedFiles) {
    CGameRunner runner;
    const std::string longName(270, 'x');
    // Each "#p,thumbnail" line opens a block and "##" closes it, and every "flag,file" line inside
    // is an entry. The entry before any block belongs to no list, and the block whose thumbnail is
    // 270 characters long is dropped together with its entry.
    std::string text =
        "/ a comment line\n"
        "7,before-any-block.bmp\n"
        "#p,th_a.bmp\n"
        "1,a0.bmp\n"
        "2,a1.bmp\n"
        "6000,a2.bmp\n"
        "-1,a3.bmp\n"
        "##\n"
        "#p,th_empty.bmp\n"
        "##\n"
        "#p," + longName + "\n"
        "1,dropped.bmp\n"
        "##\n"
        "#p,th_c.bmp\n";
    for (int i = 0; i < 12; ++i) text += "1,c" + std::to_string(i) + ".bmp\n";
    text += "1," + longName + ".bmp\n";  // no closing line: the file's end closes the block
    ASSERT_TRUE(demo::WriteDataFile(runner.Folder().GetPath(), "cfg\\test_view.txt", BuildDefinitionText(text)));
    runner.Run([](CGameRunner& r) {
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        // Only flags 1 and 7 are set, and 7 is used only outside any block.
        globals.Set(1, 1);
        globals.Set(7, 1);
        const GalleryList list = LoadGalleryList("cfg\\test_view.txt", &globals, 10);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].thumbnail, "th_a.bmp");
        // Total counts every entry, including those with flags 6000 and -1, but only a0 has a set
        // flag.
        EXPECT_EQ(list[0].total, 4);
        ASSERT_EQ(list[0].GetUnlocked(), 1);
        EXPECT_EQ(list[0].files[0], "a0.bmp");
        EXPECT_EQ(list[1].thumbnail, "th_empty.bmp");
        EXPECT_EQ(list[1].total, 0);
        EXPECT_EQ(list[1].GetUnlocked(), 0);
        // Twelve short names plus the long one make 13. The unlocked files stop at the limit of
        // 10, so the tenth is c9.
        EXPECT_EQ(list[2].total, 13);
        ASSERT_EQ(list[2].GetUnlocked(), 10);
        EXPECT_EQ(list[2].files[9], "c9.bmp");
        // The portrait gallery keeps nine.
        EXPECT_EQ(LoadGalleryList("cfg\\test_view.txt", &globals, 9)[2].GetUnlocked(), 9);
        EXPECT_TRUE(LoadGalleryList("cfg\\missing.txt", &globals, 10).empty());
        // Without globals nothing is unlocked, though the entries are still read.
        EXPECT_EQ(LoadGalleryList("cfg\\test_view.txt", nullptr, 10)[0].GetUnlocked(), 0);
    });
}

TEST(Gallery, EventPicturesShowLockedCellsCountersAndAViewerThatCycles) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenEventGallery);
        CCgViewScene* page = PageOf<CCgViewScene>(r);
        ASSERT_NE(page, nullptr);
        CModeMenu& menu = *Menu(r);
        ASSERT_EQ(page->GetList(0).size(), static_cast<std::size_t>(demo::kDemoEventEntries[0]));
        EXPECT_TRUE(page->GetButton(1).IsOn());
        // Twelve entries: two page buttons; the sample unlocks entries 0, 1, 3, 5 of list 0.
        EXPECT_EQ(page->GetPageButton(1).GetAlpha(), 256);
        EXPECT_EQ(page->GetPageButton(2).GetAlpha(), 0);
        CSlotEntry& grid = page->GetGrid();
        for (int place = 0; place < 9; ++place)
            EXPECT_EQ(grid.IsActive(place), place == 0 || place == 1 || place == 3 || place == 5) << place;
        EXPECT_TRUE(grid.IsLocked(2));
        r.SaveFrame("gallery_event_pictures");

        // A locked cell does not open.
        ClickPlace(r, 2);
        r.Frame(8);
        EXPECT_FALSE(page->IsViewerOpen());

        // Three unlocked variants: clicks show 1, 2, 0.
        ClickPlace(r, 0);
        ASSERT_TRUE(r.FrameUntil([&] { return page->IsViewerOpen(); }, 10));
        // While the viewer is open the menu's tabs and its right-click close are turned off;
        // closing the viewer turns them back on.
        EXPECT_FALSE(menu.GetTabsActive());
        EXPECT_FALSE(menu.GetRightClickCloses());
        EXPECT_EQ(page->GetVariant(), 0);
        r.Frame(12);
        r.SaveFrame("gallery_event_viewer");
        // Each click moves to the next unlocked variant and wraps after the third.
        for (int expected : {1, 2, 0, 1}) {
            r.ClickAt(320, 240);
            ASSERT_TRUE(r.FrameUntil([&] { return page->GetVariant() == expected; }, 8)) << expected;
            r.Frame(8);
        }
        // The right button closes the viewer, not the menu.
        RightClick(r);
        ASSERT_TRUE(r.FrameUntil([&] { return !page->IsViewerOpen(); }, 5));
        r.Frame(5);
        EXPECT_EQ(r.GetScreenId(), kScreenEventGallery);
        EXPECT_EQ(PageOf<CCgViewScene>(r), page);
        EXPECT_TRUE(menu.GetTabsActive());
        EXPECT_TRUE(menu.GetRightClickCloses());

        // One unlocked variant: left clicks change nothing.
        ClickPlace(r, 1);
        ASSERT_TRUE(r.FrameUntil([&] { return page->IsViewerOpen(); }, 10));
        r.Frame(8);
        r.ClickAt(320, 240);
        r.Frame(8);
        EXPECT_EQ(page->GetVariant(), 0);
        RightClick(r);
        ASSERT_TRUE(r.FrameUntil([&] { return !page->IsViewerOpen(); }, 5));
        r.Frame(8);

        // The second page holds entries 9..11; list 3 is empty.
        r.ClickAt(265 + 20, 64);
        ASSERT_TRUE(r.FrameUntil([&] { return page->GetPage() == 1; }, 8));
        EXPECT_TRUE(grid.IsActive(0));
        EXPECT_TRUE(grid.IsActive(1));
        EXPECT_TRUE(grid.IsLocked(2));
        // Place 3 holds no entry on this page, so it is neither active nor locked.
        EXPECT_FALSE(grid.IsLocked(3) || grid.IsActive(3));
        page->SelectList(3);
        for (int place = 0; place < 9; ++place) EXPECT_FALSE(grid.IsActive(place) || grid.IsLocked(place));
        // An empty list shows no page button.
        EXPECT_EQ(page->GetPageButton(0).GetAlpha(), 0);

        // The right button now leaves the menu.
        r.Frame(8);
        // With the viewer closed, the right button goes back to the menu's own handling and leaves
        // the screen.
        RightClick(r);
        ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenEventGallery; }, 10));
    });
}

TEST(Gallery, TheGridCounterShowsTwoDigitTotalsWide) {
    CGameRunner runner;
    runner.Run([](CGameRunner&) {
        CSlotEntry grid;
        // The arguments are the place, the unlocked count and the total. Place 0 uses digits 0 to
        // 4, and with a two-digit total they sit 8 pixels apart from x 24.
        grid.SetCounter(0, 3, 12);
        int x = 0, y = 0;
        const int wide[5] = {24, 32, 40, 48, 56};
        for (int i = 1; i < 5; ++i) {
            grid.GetDigit(i).GetPosition(x, y);
            EXPECT_EQ(x, wide[i]) << i;
            EXPECT_EQ(y, 196) << i;
        }
        // Nothing is loaded for the tens of a count below 10.
        EXPECT_EQ(grid.GetDigit(0).GetLoadedFrame(), nullptr);
        // Place 4 uses digits 20 to 24. With total 5 the layout narrows to three digits at 202,
        // 210 and 218, and digit 23, the tens of the total, stays empty.
        grid.SetCounter(4, 3, 5);
        const int narrow[3][2] = {{1, 202}, {2, 210}, {4, 218}};
        for (const auto& n : narrow) {
            grid.GetDigit(20 + n[0]).GetPosition(x, y);
            EXPECT_EQ(x, n[1]) << n[0];
            EXPECT_EQ(y, 328) << n[0];
        }
        EXPECT_EQ(grid.GetDigit(23).GetLoadedFrame(), nullptr);
        grid.ShowLocked(5);
        EXPECT_TRUE(grid.IsLocked(5));
        // Reset clears every place, locked ones included.
        grid.Reset();
        for (int place = 0; place < 9; ++place) EXPECT_FALSE(grid.IsActive(place) || grid.IsLocked(place));
    });
}

namespace {

// An animation that plays until stopped; its exit runs three updates.
class CFakeAnime : public CAnimeObject {
public:
    // Loading a definition starts mode 2, which plays until the mode is changed.
    bool LoadDefinition(const std::string& name) override {
        m_Name = name;
        m_Mode = 2;
        return true;
    }
    void SetPlayMode(int mode) override {
        m_Mode = mode;
        // Mode 3 is the exit: it keeps playing for three updates, then Update drops the mode to 0.
        if (mode == 3) m_Exit = 3;
    }
    void SetSpeed(int speed) override { m_Speed = speed; }
    int GetSpeed() const override { return m_Speed; }
    bool IsPlaying() const override { return m_Mode == 2 || (m_Mode == 3 && m_Exit > 0); }
    void Update() override {
        if (m_Mode == 3 && m_Exit > 0 && --m_Exit == 0) m_Mode = 0;
    }
    std::string m_Name;
    int m_Mode = 0;
    int m_Exit = 0;
    int m_Speed = 1;
};

}  // namespace

TEST(Gallery, PortraitViewerModesBarFadeAndLoopOffPlaysTheExit) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenPortraitGallery);
        CModeMenu& menu = *Menu(r);
        ASSERT_NE(PageOf<CBastViewScene>(r), nullptr);
        r.SaveFrame("gallery_portraits");
        // A page of our own with a scripted animation, driven frame by frame.
        menu.ReleasePage();
        auto owned = std::make_unique<CFakeAnime>();
        CFakeAnime& anime = *owned;
        CBastViewScene page(std::move(owned));
        page.SetOwner(&menu);
        page.Start(r.Game().GetDrawTarget());
        auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                r.Frame();
                page.Update(r.Game().GetDrawTarget());
            }
        };
        ASSERT_EQ(page.GetList(0).size(), static_cast<std::size_t>(demo::kDemoPortraitEntries));
        EXPECT_TRUE(page.GetGrid().IsActive(0));
        EXPECT_TRUE(page.GetGrid().IsLocked(1));
        EXPECT_EQ(page.GetPageButton(0).GetAlpha(), 256);
        EXPECT_EQ(page.GetPageButton(1).GetAlpha(), 0);

        r.MoveMouse(320, 200);
        page.OpenViewer(0, 0);
        EXPECT_EQ(anime.m_Name, demo::DemoPortraitDefinition(0, 0, 0));
        // Speed mode 1 sets the animation speed to 2.
        EXPECT_EQ(page.GetSpeedMode(), 1);
        EXPECT_EQ(anime.m_Speed, 2);
        EXPECT_TRUE(page.IsLooping());
        EXPECT_TRUE(page.GetViewerButton(1).IsOn());
        EXPECT_TRUE(page.GetViewerButton(3).IsOn());
        // Away from the bottom strip the bar fades from 1280 by 48 a frame.
        for (int k = 1; k <= 30; ++k) {
            step(1);
            // The bar alpha starts at 1280 and falls 48 a frame, while the drawn bar is capped at
            // 256. It therefore stays full for 21 frames, and frame 22 draws 1280 - 1056 = 224.
            EXPECT_EQ(page.GetBarAlpha(), std::max(1280 - 48 * k, 0)) << k;
            EXPECT_EQ(page.GetBar().GetAlpha(), std::min(std::max(1280 - 48 * k, 0), 256)) << k;
        }
        r.MoveMouse(320, 470);
        step(2);
        // Near the bottom strip the alpha rises 48 a frame, 0 to 96 in two frames, and stops at
        // 256.
        EXPECT_EQ(page.GetBarAlpha(), 96);
        step(5);
        EXPECT_EQ(page.GetBarAlpha(), 256);

        const struct {
            int button, mode, speed;
        } modes[] = {{0, 2, 5}, {2, 0, 1}, {1, 1, 2}, {4, 3, 0}};
        for (const auto& m : modes) {
            page.ApplyViewerButton(m.button);
            EXPECT_EQ(page.GetSpeedMode(), m.mode);
            EXPECT_EQ(anime.m_Speed, m.speed);
            EXPECT_EQ(anime.m_Mode, 2) << "a playing animation keeps looping";
            for (int b : {0, 1, 2, 4}) EXPECT_EQ(page.GetViewerButton(b).IsOn(), b == kPortraitModeButtons[m.mode]);
        }
        page.ApplyViewerButton(1);
        // Loop off: the exit plays, then the viewer shows mode 3 by itself.
        page.ApplyViewerButton(CBastViewScene::kLoopButton);
        EXPECT_FALSE(page.IsLooping());
        EXPECT_EQ(anime.m_Mode, 3);
        EXPECT_EQ(page.GetSpeedMode(), 1);
        // The three exit updates finish within these six frames.
        step(6);
        EXPECT_EQ(page.GetSpeedMode(), 3);
        EXPECT_EQ(anime.m_Mode, 0);
        EXPECT_TRUE(page.GetViewerButton(4).IsOn());
        EXPECT_FALSE(page.GetViewerButton(3).IsOn());

        // Two variants: a click away from the bar steps to the next one.
        r.ClickAt(320, 200);
        step(2);
        EXPECT_EQ(page.GetVariant(), 1);
        EXPECT_EQ(anime.m_Name, demo::DemoPortraitDefinition(0, 0, 1));
        step(8);
        // The right button closes the viewer only.
        RightClick(r);
        step(2);
        EXPECT_FALSE(page.IsViewerOpen());
        // Closing the viewer stops the animation and gives the menu back its right-click close.
        EXPECT_EQ(anime.m_Mode, 0);
        EXPECT_TRUE(menu.GetRightClickCloses());
        page.End(r.Game().GetDrawTarget());
    });
}

// Unlike the test above, this uses the sample data's own animation at its full 640 by 480.
TEST(Gallery, ThePortraitViewerPlaysTheSampleFigureWithItsCells) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenPortraitGallery);
        CBastViewScene* page = PageOf<CBastViewScene>(r);
        ASSERT_NE(page, nullptr);
        page->OpenViewer(0, 0);
        ASSERT_TRUE(page->IsViewerOpen());
        int width = 0, height = 0;
        page->GetAnime().GetSize(width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_TRUE(page->GetAnime().IsPlaying());
        r.Frame(40);
        EXPECT_TRUE(page->GetAnime().IsPlaying()) << "the viewer loops";
        r.SaveFrame("gallery_portrait_viewer");
    });
}
