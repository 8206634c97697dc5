/*
 * Drives the bonus screen through a game runner. ReadBonusItemIds lists item ids from
 * cfg/omake.txt, and the static tables give plate names and greeting voices. Entering the scene
 * from the story builds log rows from two marks: global 1100 + item and state value 260 + item,
 * where items are numbered by their place in the file. The tests scroll the log and the item list
 * by call, wheel, track click, thumb drag and button, and check indexes, tween directions and
 * thumb rectangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "game/bonus_screen.h"
#include "game/game_app.h"
#include "graphics/screen.h"
#include "tests/game/in_game_kit.h"
#include "tests/support/surface_pictures.h"

namespace {

// Seven items, written by hand: a set with its file list, an id beyond the
// variables, comments and blank lines.
constexpr const char* kItems =
    "/ bonus items: id, odds, file or #set\r\n"
    "100, 4, omake\\a.bmp\r\n"
    "101\t4\t#set\r\n"
    "omake\\b1.bmp\r\n"
    "omake\\b2.bmp\r\n"
    "##\r\n"
    "\r\n"
    "102, 9, omake\\c.bmp\r\n"
    "7000, 2, omake\\d.bmp\r\n"
    "103, 1, omake\\e.bmp\r\n"
    "104, 1, omake\\f.bmp\r\n"
    "105, 1, omake\\g.bmp\r\n";

// One log row reduced to its source number and item index, so whole logs can be compared with ==.
struct Row {
    int source;
    int item;
    bool operator==(const Row& o) const { return source == o.source && item == o.item; }
};
// Reads the scene's log rows in display order.
std::vector<Row> Rows(const COmakeScene& scene) {
    std::vector<Row> out;
    for (const auto& row : scene.GetLogRows()) out.push_back({row->sourceNumber, row->item});
    return out;
}

// Sets each id's global variable to 1, which the scene treats as obtained.
void Obtain(CGameRunner& r, std::initializer_list<int> ids) {
    for (int id : ids) r.Game().GetGlobalVariables()->Set(id, 1);
}

}  // namespace

// Ids come out in file order, 7000 included, and the file lines inside a #set block are not read
// as items. A file that cannot be read makes the call fail and leaves ids empty.
TEST(BonusScreen, ReadsItemIdsAndSkipsTheFileListsOfSets) {
    CGameRunner runner;
    runner.Folder().WriteFile("cfg/omake.txt", kItems);
    runner.Run([](CGameRunner&) {
        std::vector<int> ids;
        ASSERT_TRUE(ReadBonusItemIds("cfg\\omake.txt", ids));
        EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 7000, 103, 104, 105}));
        EXPECT_FALSE(ReadBonusItemIds("cfg\\missing.txt", ids));
        EXPECT_TRUE(ids.empty());
    });
}

// Numbers past the plate tables give an empty name. The greeting number follows the row count: the
// cases put its steps between 0 and 1, 5 and 6, and 10 and 11 rows. The character chooses the
// letter.
TEST(BonusScreen, PlateAndGreetingTables) {
    EXPECT_EQ(COmakeScene::NamePlate(-1), "obj\\r_000_040.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(0), "obj\\r_000_041.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(25), "obj\\r_000_066.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(26), "obj\\r_000_066a.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(28), "obj\\r_000_067a.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(31), "obj\\r_000_070.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(33), "obj\\r_000_103.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(34), "obj\\r_000_091.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(63), "obj\\r_000_090.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(64), "obj\\r_000_101.bmp");
    EXPECT_EQ(COmakeScene::NamePlate(65), "");
    EXPECT_EQ(COmakeScene::SourcePlate(-1), "obj\\r_000_006.bmp");
    EXPECT_EQ(COmakeScene::SourcePlate(31), "obj\\r_000_038.bmp");
    EXPECT_EQ(COmakeScene::SourcePlate(99), "obj\\r_000_039.bmp");
    EXPECT_EQ(COmakeScene::SourcePlate(32), "");
    struct Case {
        int character, rows;
        const char* file;
    };
    for (const Case c : {Case{0, 0, "voice\\sys_f_021.ogg"}, Case{1, 1, "voice\\sys_n_022.ogg"},
                         Case{1, 5, "voice\\sys_n_022.ogg"}, Case{2, 6, "voice\\sys_i_023.ogg"},
                         Case{3, 10, "voice\\sys_c_023.ogg"}, Case{4, 11, "voice\\sys_m_024.ogg"}})
        EXPECT_EQ(COmakeScene::GreetingVoice(c.character, c.rows), c.file);
}

// Items by file position: 0 is id 100, 1 is 101, 2 is 102, 3 is 7000, and 4 to 6 are 103 to 105.
// Global 1100 + item set to 1 makes a row with source -1. State value 260 + item gives the source
// as value - 1, except 99, which stays 99 for the character room. New-item rows come first, then
// source rows in item order.
TEST(BonusScreen, TheLogListsNewItemsThenSourcesAndScrollsFromSixRows) {
    CGameRunner runner;
    runner.Folder().WriteFile("cfg/omake.txt", kItems);
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        CGameState& state = *r.Game().GetGameState();
        Obtain(r, {100, 101, 102, 103, 104});
        globals.Set(1100 + 0, 1);  // item 0 and item 4 came without a source
        globals.Set(1100 + 4, 1);
        state.SetValue(260 + 1, 99);  // item 1 from the character room
        state.SetValue(260 + 2, 5);   // item 2 through source 4
        state.SetValue(260 + 5, 1);   // item 5 through source 0

        auto* scene = in_game::Enter<COmakeScene>(r, *host, kGameSceneBonus);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(Rows(*scene), (std::vector<Row>{{-1, 0}, {-1, 4}, {99, 1}, {4, 2}, {0, 5}}));
        // Entering clears the new-item marks, so those rows appear only once.
        EXPECT_EQ(globals.Get(1100), 0);
        EXPECT_EQ(globals.Get(1104), 0);
        // Items whose variable is zero, or lies outside the variables, are locked.
        EXPECT_EQ(scene->GetItemPlateNames(),
                  (std::vector<std::string>{"obj\\r_000_041.bmp", "obj\\r_000_042.bmp", "obj\\r_000_043.bmp",
                                            "obj\\r_000_040.bmp", "obj\\r_000_045.bmp", "obj\\r_000_046.bmp",
                                            "obj\\r_000_040.bmp"}));
        // The greeting path starts with 12 characters that include the character's letter, so
        // substr(12) keeps only the part chosen by the row count.
        EXPECT_EQ(scene->GetGreeting().substr(12), "022.ogg");
        // Five rows: the thumb is the picture as it is, and nothing scrolls.
        EXPECT_EQ(scene->GetLogThumbHeight(), 120);
        // Five rows leave no room to scroll, so the index stays 0 and no tween starts.
        scene->ScrollLog(1, 10);
        EXPECT_EQ(scene->GetLogScroll().index, 0);
        EXPECT_EQ(scene->GetLogScroll().direction, 0);
        r.Frame(20);
        r.SaveFrame("bonus_screen");
        CSurfaceBase& back = *r.Game().GetScreen()->GetBackBuffer();
        // The room's plate ("obj\r_000_039.bmp", gold) on the third row.
        EXPECT_EQ(pictures::GetRgb(back, 64 + 210, 124 + 2 * 28 + 13), 0x806020u);

        // Back to the story; the new items' rows do not come again, and three
        // more sources make six rows.
        ASSERT_TRUE(in_game::RightClickBackToFlow(r, *host));
        r.Frame(25);
        // Items 0, 4 and 6 get sources 1, 2 and 31 (value - 1), and the earlier new-item rows do
        // not return.
        state.SetValue(260 + 0, 2);
        state.SetValue(260 + 4, 3);
        state.SetValue(260 + 6, 32);
        scene = in_game::Enter<COmakeScene>(r, *host, kGameSceneBonus);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(Rows(*scene), (std::vector<Row>{{1, 0}, {99, 1}, {4, 2}, {2, 4}, {0, 5}, {31, 6}}));
        EXPECT_EQ(scene->GetGreeting().substr(12), "023.ogg");
        EXPECT_EQ(scene->GetLogThumbHeight(), 100);
        RECT thumb;
        scene->GetLogThumb().GetDestRect(thumb);
        // The log track starts at y 132.
        EXPECT_EQ(thumb.top, 132);
        EXPECT_EQ(thumb.bottom - thumb.top, 100);

        // Six rows with five visible allow index 1 at most. The thumb moves 120 / 6 = 20 pixels
        // per row, and the tween keeps direction 1 until it settles.
        scene->ScrollLog(9, 10);  // clamped to one row
        EXPECT_EQ(scene->GetLogScroll().index, 1);
        EXPECT_EQ(scene->GetLogScroll().direction, 1);
        scene->GetLogThumb().GetDestRect(thumb);
        EXPECT_EQ(thumb.top, 132 + 120 / 6);
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetLogScroll().direction == 0; }, 30));
        // Rows are 28 pixels apart, so one row of scroll moves the first row's name from y 124 to
        // 96.
        EXPECT_EQ(scene->GetLogScroll().position, 28);
        int x = 0, y = 0;
        scene->GetLogRows().front()->name.GetPosition(x, y);
        EXPECT_EQ(x, 294);
        EXPECT_EQ(y, 124 - 28);
        // Scrolling to the index the log already shows starts no tween.
        scene->ScrollLog(1, 10);  // where it is: no tween
        EXPECT_EQ(scene->GetLogScroll().direction, 0);
        r.SaveFrame("bonus_screen_scrolled");

        // The wheel over the log scrolls back up by a row.
        r.MoveMouse(300, 200);
        Headless().Wheel(1);
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetLogScroll().index == 0; }, 10));
        EXPECT_EQ(scene->GetLogScroll().direction, -1);
    });
}

TEST(BonusScreen, WithoutTheItemFileTheScreenIsEmptyAndTheBackButtonLeaves) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        // The sample game may carry an item file; this screen goes without.
        std::remove((r.Folder().GetPath() + "/cfg/omake.txt").c_str());
        auto* scene = in_game::Enter<COmakeScene>(r, *host, kGameSceneBonus);
        ASSERT_NE(scene, nullptr);
        // Without the item file there are no items and no rows, the greeting uses the zero-row
        // voice, and the item thumb sits at the top of its track, y 312.
        EXPECT_EQ(scene->GetItemCount(), 0);
        EXPECT_TRUE(scene->GetLogRows().empty());
        EXPECT_EQ(scene->GetGreeting().substr(12), "021.ogg");
        RECT thumb;
        scene->GetItemThumb().GetDestRect(thumb);
        EXPECT_EQ(thumb.top, 312);
        r.Frame(20);
        r.SaveFrame("bonus_screen_empty");
        // The back button returns the host to the flow scene within 20 frames.
        r.ClickAt(600, 432);  // the back button
        EXPECT_TRUE(r.FrameUntil([&] { return host->GetCurrentType() == kGameSceneFlow; }, 20));
    });
}

TEST(BonusScreen, TheTrackTheThumbAndTheButtonsScroll) {
    CGameRunner runner;
    std::string items;
    for (int i = 0; i < 16; ++i) items += std::to_string(200 + i) + ", 1, omake\\x.bmp\r\n";
    runner.Folder().WriteFile("cfg/omake.txt", items);
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        // Items 0..6 are obtained with sources 0..6 (state 1 + i), giving seven log rows. Sixteen
        // items fill eight rows of two in the item list.
        for (int i = 0; i < 7; ++i) {
            r.Game().GetGlobalVariables()->Set(200 + i, 1);
            r.Game().GetGameState()->SetValue(260 + i, 1 + i);
        }
        auto* scene = in_game::Enter<COmakeScene>(r, *host, kGameSceneBonus);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->GetLogRows().size(), 7u);
        r.Frame(20);
        RECT thumb;
        scene->GetLogThumb().GetDestRect(thumb);
        // 120 * 5 / 7 = 600 / 7 = 85 pixels.
        ASSERT_EQ(thumb.bottom - thumb.top, 600 / 7);

        // A click on the track below the thumb scrolls five rows (kept to two).
        r.ClickAt(557, 245);
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetLogScroll().index == 2; }, 5));
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetLogScroll().direction == 0; }, 20));
        EXPECT_EQ(scene->GetLogScroll().position, 56);

        // Dragging the thumb up brings the list back.
        scene->GetLogThumb().GetDestRect(thumb);
        // Grabs the thumb at its middle. The drag only counts as started once a frame has seen the
        // button down.
        const int grab = (thumb.top + thumb.bottom) / 2;
        r.MoveMouse(557, grab);
        Headless().ButtonDown(1);
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetLogDrag().dragging; }, 5));
        r.MoveMouse(557, grab - 40);  // 40 * 7 / 120 = 2 rows up
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetLogScroll().index == 0; }, 5));
        Headless().ButtonUp(1);
        ASSERT_TRUE(r.FrameUntil([&] { return !scene->GetLogDrag().dragging; }, 5));

        // Sixteen items make eight rows of two: the down button scrolls a
        // row at a time up to two, and the thumb follows.
        for (int i = 0; i < 3; ++i) {
            r.ClickAt(558, 464);
            r.Frame(4);
        }
        EXPECT_EQ(scene->GetItemScroll().index, 2);
        scene->GetItemThumb().GetDestRect(thumb);
        // The item track starts at y 312 and gives each of the eight rows 146 / 8 pixels, and the
        // thumb sits one pixel lower: 2 * 146 / 8 + 312 + 1 = 349.
        EXPECT_EQ(thumb.top, 2 * 146 / 8 + 312 + 1);
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetItemScroll().direction == 0; }, 20));
        int x = 0, y = 0;
        // Item 15 is in row 15 / 2 = 7, so its y is the list top 304 plus 7 rows of 28, minus the
        // 56 scrolled.
        scene->GetItemPlate(15)->GetPosition(x, y);
        EXPECT_EQ(x, 304);
        EXPECT_EQ(y, 28 * 7 - 56 + 304);
        r.SaveFrame("bonus_screen_items_scrolled");
    });
}
