#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/game_state.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "graphics/surface_base.h"
#include "screens/dic_contents_scene.h"
#include "screens/dic_word_scene.h"
#include "platform/headless/headless_window_system.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

namespace {

void SetValues(CGameRunner& r, std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [index, value] : values) r.Game().GetGameState()->SetValue(index, value);
}

int Value(CGameRunner& r, int index) { return r.Game().GetGameState()->GetValue(index); }

void Settle(CGameRunner& r) {
    r.FrameUntil([&] { return !r.Game().GetSceneManager()->IsTransitionRunning(); }, 60);
    r.Frame(20);  // the screens ignore input for half a second
}

// Requests the screen as its callers do (the menu and the adventure scene call
// it, so there is a screen to return to) and waits until it takes input.
template <class T>
T* Open(CGameRunner& r, int id) {
    r.Frame(2);
    r.Switcher().CallScene(id);
    if (!r.WaitForScreen(id, 10)) return nullptr;
    Settle(r);
    return dynamic_cast<T*>(r.Switcher().GetCurrentScene());
}

template <class T>
T* Current(CGameRunner& r) {
    return dynamic_cast<T*>(r.Switcher().GetCurrentScene());
}

void ClickAt(CGameRunner& r, int x, int y, int frames = 3) {
    r.ClickAt(x, y);
    r.Frame(frames);
}

// The middle of a word's title on screen.
void WordPoint(CDicWordScene& s, int i, int& x, int& y) {
    x = CDicWordScene::kTitleX + s.GetTitle(i).GetHitWidth() / 2;
    y = s.RowTop(i) + s.GetTitle(i).GetHitHeight() / 2;
}

}  // namespace

TEST(DicContents, ListPagesAndCounter) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{179, 0}, {183, -1}, {184, -1}});
        auto* s = Open<CDicContentsScene>(r, kScreenDicContents);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetSection(), 0);
        EXPECT_EQ(s->GetEntries().size(), 17u);
        r.SaveFrame("dic_contents_list");
        // Hover turns a title with a page yellow; a title without one stays white.
        r.MoveMouse(CDicContentsScene::kListX + 10, s->RowTop(0) + 8);
        r.Frame(2);
        EXPECT_TRUE(s->IsHovered(0));
        EXPECT_EQ(s->GetTitle(0).GetTitleColor(), CDicTitle::kYellow);
        r.SaveFrame("dic_contents_hover");
        // Out of the list box straight away: the title stays yellow.
        r.MoveMouse(CDicContentsScene::kListX + 10, 20);
        r.Frame(2);
        EXPECT_TRUE(s->IsHovered(0));
        r.MoveMouse(CDicContentsScene::kListX + 10, s->RowTop(5) + 8);  // "目次だけの項目": no page
        r.Frame(2);
        EXPECT_FALSE(s->IsHovered(0));
        EXPECT_FALSE(s->IsHovered(5));
        ClickAt(r, CDicContentsScene::kListX + 10, s->RowTop(5) + 8);
        EXPECT_EQ(s->GetSection(), 0);
        // A title opens its page.
        ClickAt(r, CDicContentsScene::kListX + 10, s->RowTop(1) + 8);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 2);
        EXPECT_FALSE(s->IsCounterShown(0));
        r.SaveFrame("dic_contents_page2");
        // Previous twice: page 1, then the list.
        ClickAt(r, 388, 348);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 1);
        ClickAt(r, 388, 348);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 0);
        // Next from the list opens page 1.
        ClickAt(r, 492, 348);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 1);
        // The back button returns to the list.
        ClickAt(r, 300, 345);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 0);
    });
}

TEST(DicContents, SectionFromTheSaveStateIsClampedAndTheLastPageHasNoNext) {
    const struct {
        int value, section;
    } cases[] = {{37, 37}, {99, 37}, {-4, 0}};
    for (const auto& c : cases) {
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            SetValues(r, {{179, c.value}});
            auto* s = Open<CDicContentsScene>(r, kScreenDicContents);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetSection(), c.section);
            EXPECT_EQ(Value(r, 179), 0);
            if (c.section == 37) {
                EXPECT_TRUE(s->IsCounterShown(0));
                r.SaveFrame("dic_contents_page37");
                ClickAt(r, 492, 348);
                Settle(r);
                EXPECT_EQ(s->GetSection(), 37);
            }
        });
    }
}

TEST(DicContents, ReturningFromAPageShowsTheFirstRowAndTabsScroll) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        auto* s = Open<CDicContentsScene>(r, kScreenDicContents);
        ASSERT_NE(s, nullptr);
        ClickAt(r, 40, 264 + 14, 12);  // tab 6: "最後のページ", entry 15
        EXPECT_EQ(s->GetList().GetFirstRow(), 9);  // clamped to 17 - 8
        EXPECT_EQ(s->GetList().GetPosition(), 9 * 32);
        r.SaveFrame("dic_contents_scrolled");
        ClickAt(r, CDicContentsScene::kListX + 10, s->RowTop(15) + 8);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 37);
        ClickAt(r, 300, 345);
        Settle(r);
        EXPECT_EQ(s->GetSection(), 0);
        EXPECT_EQ(s->GetList().GetFirstRow(), 0);
        EXPECT_EQ(s->GetList().GetPosition(), 0);
        // A right click returns to the caller.
        r.MoveMouse(300, 200);
        Headless().Click(3);
        r.Frame(3);
        EXPECT_NE(r.GetScreenId(), kScreenDicContents);
    });
}

TEST(DicWord, SelectingTurnsTheWordRedAndShowsItsBody) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{178, 0}, {183, -1}, {184, -1}});
        auto* s = Open<CDicWordScene>(r, kScreenDicWord);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->GetEntries().size(), 30u);
        EXPECT_EQ(s->GetSelected(), -1);
        r.SaveFrame("dic_word_list");
        int x = 0, y = 0;
        // A heading never highlights.
        WordPoint(*s, 0, x, y);
        ClickAt(r, x, y);
        EXPECT_EQ(s->GetEntryState(0), CDicWordScene::kNormal);
        EXPECT_EQ(s->GetSelected(), -1);
        WordPoint(*s, 1, x, y);
        r.MoveMouse(x, y);
        r.Frame(2);
        EXPECT_EQ(s->GetEntryState(1), CDicWordScene::kHighlighted);
        EXPECT_EQ(s->GetTitle(1).GetTitleColor(), CDicTitle::kYellow);
        ClickAt(r, x, y);
        EXPECT_EQ(s->GetSelected(), 1);
        EXPECT_EQ(s->GetTitle(1).GetTitleColor(), CDicTitle::kRed);
        const int panelWindow = s->GetPanel().GetCurrentIndex();
        EXPECT_GT(s->GetPanel().GetCurrentWindow().GetLayerCount(), 0);
        // Selecting it again does not restart the panel.
        ClickAt(r, x, y);
        EXPECT_EQ(s->GetPanel().GetCurrentIndex(), panelWindow);
        r.Frame(60);
        r.SaveFrame("dic_word_selected");
        // Another word takes the selection; the first returns to white.
        WordPoint(*s, 2, x, y);
        ClickAt(r, x, y);
        EXPECT_EQ(s->GetSelected(), 2);
        EXPECT_EQ(s->GetTitle(1).GetTitleColor(), CDicTitle::kWhite);
        EXPECT_EQ(s->GetEntryState(1), CDicWordScene::kNormal);
        // Only words with a picture have a picture button.
        EXPECT_EQ(s->GetPictureButton(1), nullptr);
        EXPECT_NE(s->GetPictureButton(2), nullptr);
    });
}

TEST(DicWord, RowToOpenSelectsOnlyAWordOfTheList) {
    const struct {
        int value, last, first, selected;
    } cases[] = {
        {4, -1, 4, 4},     // a word: opened and selected
        {3, -1, 3, -1},    // a heading: scrolled to, not selected
        {29, -1, 22, 29},  // the last word: the first row is clamped
        {30, -1, 22, -1},  // past the end
        {-2, -1, 0, -1},   // negative
        {5, 0, 5, -1},     // coming back from the contents: no selection
    };
    for (const auto& c : cases) {
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            SetValues(r, {{178, c.value}, {183, c.last}, {184, -1}});
            auto* s = Open<CDicWordScene>(r, kScreenDicWord);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetList().GetFirstRow(), c.first) << c.value;
            EXPECT_EQ(s->GetSelected(), c.selected) << c.value;
            EXPECT_EQ(Value(r, 178), 0);
            if (c.value == 4) r.SaveFrame("dic_word_opened_by_link");
        });
    }
}

TEST(DicWord, WordToContentsAndBackRestoresTheFirstRow) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{178, 0}, {183, -1}, {184, -1}});
        auto* s = Open<CDicWordScene>(r, kScreenDicWord);
        ASSERT_NE(s, nullptr);
        ClickAt(r, 24 + 20, 192 + 16, 12);  // tab "ta": its heading is entry 9
        EXPECT_EQ(s->GetList().GetFirstRow(), 9);
        ClickAt(r, 16 + 50, 332 + 14);  // to the contents
        ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 10));
        EXPECT_EQ(Value(r, 183), 9);
        Settle(r);
        auto* c = Current<CDicContentsScene>(r);
        ASSERT_NE(c, nullptr);
        ClickAt(r, 136 + 50, 332 + 14);  // back to the words
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 10));
        EXPECT_EQ(Value(r, 184), 0);
        Settle(r);
        s = Current<CDicWordScene>(r);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetList().GetFirstRow(), 9);
        EXPECT_EQ(s->GetSelected(), -1);
        // A word's picture button opens its page in the contents.
        int x = 0, y = 0;
        WordPoint(*s, 13, x, y);  // "日程", picture 5
        ASSERT_NE(s->GetPictureButton(13), nullptr);
        ClickAt(r, CDicWordScene::kPictureX + 20, y);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 10));
        Settle(r);
        c = Current<CDicContentsScene>(r);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetSection(), 5);
        r.SaveFrame("dic_contents_from_word");
        // The contents' second button hands the section back to the words
        // and the words' second button opens it again.
        ClickAt(r, 136 + 50, 332 + 14);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 10));
        EXPECT_EQ(Value(r, 184), 5);
        Settle(r);
        ClickAt(r, 136 + 50, 332 + 14);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 10));
        Settle(r);
        c = Current<CDicContentsScene>(r);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetSection(), 5);
    });
}

TEST(DicWord, KnobDragAndWheelScrollTheList) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{178, 0}, {183, -1}, {184, -1}});
        auto* s = Open<CDicWordScene>(r, kScreenDicWord);
        ASSERT_NE(s, nullptr);
        // 30 entries: a knob of 1728 / 22 = 78 pixels from y 88.
        int w = 0, h = 0;
        s->GetList().GetKnob().GetImageSize(w, h);
        EXPECT_EQ(h, 78);
        r.MoveMouse(608, 100);
        Headless().ButtonDown(1);
        r.Frame(2);
        EXPECT_TRUE(s->GetList().IsDragging());
        r.MoveMouse(608, 172);  // 72 pixels: 72 * 30 / 216 = 10 rows
        r.Frame(8);
        EXPECT_EQ(s->GetList().GetFirstRow(), 10);
        EXPECT_EQ(s->GetList().GetPosition(), 320);
        Headless().ButtonUp(1);
        r.Frame(2);
        EXPECT_FALSE(s->GetList().IsDragging());
        r.MoveMouse(400, 200);
        Headless().Wheel(-1);
        r.Frame(12);
        const int afterWheel = s->GetList().GetFirstRow();
        EXPECT_EQ(std::abs(afterWheel - 10), 1);
        r.SaveFrame("dic_word_dragged");
    });
}

TEST(DicSystemBar, OptionsKeepTheScreenAndTitleClearsTheStack) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        auto* s = Open<CDicContentsScene>(r, kScreenDicContents);
        ASSERT_NE(s, nullptr);
        ClickAt(r, 436 + 20, 461 + 8);  // options
        ASSERT_TRUE(r.WaitForScreen(kScreenOptions, 10));
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), 2u);
        r.Frame(25);
        r.Switcher().ReturnScene();
        ASSERT_TRUE(r.WaitForScreen(kScreenDicContents, 10));
        EXPECT_EQ(Current<CDicContentsScene>(r), s);  // the same screen, restored
        Settle(r);
        r.SaveFrame("dic_contents_restored");
        ClickAt(r, 580 + 20, 459 + 8);  // title
        ASSERT_TRUE(r.WaitForScreen(kScreenTitle, 10));
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), 0u);
    });
}

// A newly selected word's explanation types in alone: the one shown before
// goes at once instead of fading over it.
TEST(DicWord, SelectingAWordEmptiesThePreviousExplanation) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{178, 0}, {183, -1}, {184, -1}});
        auto* s = Open<CDicWordScene>(r, kScreenDicWord);
        ASSERT_NE(s, nullptr);
        std::vector<int> words;
        for (int i = 0; i < 8 && i < static_cast<int>(s->GetEntries().size()); ++i)
            if (s->GetEntries()[static_cast<std::size_t>(i)].m_Kind == CDicWordEntry::kWord) words.push_back(i);
        ASSERT_GE(words.size(), 2u);
        r.MoveMouse(4, 300);
        r.Frame(3);
        CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
        s->Select(words[1]);
        r.Frame(3);
        const RECT body{0, 360, 640, 455};  // the text panel's lines
        const std::uint64_t alone = pictures::HashRegion(screen, body);
        s->Select(words[0]);
        r.Frame(60);
        s->Select(words[1]);
        r.Frame(3);
        r.SaveFrame("dic_word_reselected");
        EXPECT_EQ(pictures::HashRegion(screen, body), alone);
    });
}

// The contents' third button only returns: the section it showed is not
// handed to the word dictionary.
TEST(DicContents, TheThirdButtonLeavesTheLastSectionAlone) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{179, 3}, {183, -1}, {184, -1}});
        auto* c = Open<CDicContentsScene>(r, kScreenDicContents);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(r.FrameUntil([&] { return c->GetSection() == 3; }, 10));
        Settle(r);
        ClickAt(r, 512 + 50, 332 + 14);
        ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenDicContents; }, 20));
        EXPECT_EQ(Value(r, 184), -1);
    });
}
