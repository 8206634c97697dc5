// The story's choice pictures say what picking them does, as the routing
// tables define it: an entry that counts a heroine's route event names her, an
// entry that raises affection names whom the time is spent with, an entry that
// changes nothing reads as a neutral act; each picture keeps its name small at
// the right end. Every picture's words fit their cell, and a choice list of the
// story shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/choice_list_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "story/flow_names.h"
#include "tests/support/rgb_bmp.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/choice_words.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

namespace words = demo::choice_words;

std::string HostName(std::string engineName) {
    for (char& c : engineName)
        if (c == '\\') c = '/';
    return engineName;
}

// The pixels of columns [left, right) of every row of the strip, inside the
// cells' frames: the words stand at the left of a cell, the name at its right.
std::vector<std::uint32_t> Columns(const SRgbPicture& p, int left, int right) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < p.height; ++y)
        for (int x = left; x < right && x < p.width; ++x) out.push_back(p.At(x, y));
    return out;
}

constexpr int kCellHeight = 28;
// Where a cell's words lie, and where its name does.
constexpr int kWordsLeft = 2, kWordsRight = 150;
constexpr int kNameLeft = 200, kNameRight = 298;

class ChoiceWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Folder = std::make_unique<CTempFolder>();
        testing::internal::CaptureStderr();
        s_Written = demo::WriteStoryFiles(s_Folder->GetPath());
        s_Errors = testing::internal::GetCapturedStderr();
    }
    static void TearDownTestSuite() { s_Folder.reset(); }

    static SRgbPicture Read(const std::string& engineName) { return ReadRgbBmp(s_Folder->ReadFile(HostName(engineName))); }

    static std::unique_ptr<CTempFolder> s_Folder;
    static bool s_Written;
    static std::string s_Errors;
};

std::unique_ptr<CTempFolder> ChoiceWords::s_Folder;
bool ChoiceWords::s_Written = false;
std::string ChoiceWords::s_Errors;

}  // namespace

// What the tables make of a picture, and its words.
TEST_F(ChoiceWords, EachPictureMeansWhatTheTablesDoWithIt) {
    struct Case {
        const char* picture;
        int routeEvent;  // heroine, or -1
        int affection;   // mask
        const char* words;
    };
    const Case cases[] = {
        // Day tables: the branch raises affection.
        {"obj\\x(day_001_020)0.bmp", -1, 1, "風花と過ごす"},
        {"obj\\x(day_001_020)4.bmp", -1, 16, "舞と過ごす"},
        {"obj\\x(day_001_001)0.bmp", -1, 2, "のどかと過ごす"},
        {"obj\\x(day_006_002)1.bmp", -1, 8, "クリスと過ごす"},
        {"obj\\x(day_008_000)1.bmp", -1, 3, "風花とのどかと過ごす"},
        {"obj\\x(day_011_000)0.bmp", -1, 24, "クリスと舞と過ごす"},
        {"obj\\x(day_015_001)1.bmp", -1, 31, "みんなと過ごす"},
        {"obj\\x(day_015_001)0.bmp", -1, 0, "ひとりで過ごす"},
        {"obj\\x(day_002_011)0.bmp", -1, 0, "ひとりで過ごす"},
        {"obj\\x(day_002_011)1.bmp", -1, 16, "舞と過ごす"},
        // The prologue changes nothing.
        {"obj\\x_001_000.bmp", -1, 0, "ひとりで過ごす"},
        {"obj\\x_001_001.bmp", -1, 0, "様子を見る"},
        // Route scenes: entry 1 of a first choice counts her route event,
        // heroine 0's hl2 scene offering the sl4 scene's pictures as well.
        {"obj\\x(fuk_sl4_001)1.bmp", 0, 0, "風花の想いに応える"},
        {"obj\\x(fuk_sl4_001)0.bmp", -1, 0, "ひとりで過ごす"},
        {"obj\\x(crs_hl2_001)1.bmp", 3, 0, "クリスの想いに応える"},
        // Second choices and heroine 4's choices count nothing.
        {"obj\\x(iho_hl2_002)1.bmp", -1, 0, "様子を見る"},
        {"obj\\x(mai_sl4_001)1.bmp", -1, 0, "様子を見る"},
        // The sister event counts heroine 2's on its third entry.
        {"obj\\x(iho_sis_001)2.bmp", 2, 0, "伊穂の手を取る"},
        // Trainings: the third entry counts the trainee's own.
        {"obj\\x(pr1_002_000)2.bmp", 0, 0, "風花の手を取る"},
        {"obj\\x(pr4_012_000)2.bmp", 3, 0, "クリスの手を取る"},
        {"obj\\x(pr2_002_000)1.bmp", -1, 0, "様子を見る"},
        // Trainee 2's kind-8 episode: heroine 1's entry means the same in
        // the list of four and in the list of pictures 0 and 2.
        {"obj\\x(pr3_016_000)1.bmp", 2, 0, "伊穂の想いに応える"},
        {"obj\\x(pr3_016_000)2.bmp", 1, 0, "のどかの手を取る"},
        {"obj\\x(pr3_016_000)3.bmp", 2, 0, "伊穂の背中を押す"},
    };
    const auto& meanings = words::GetChoiceMeanings();
    for (const Case& c : cases) {
        const auto at = meanings.find(c.picture);
        ASSERT_NE(at, meanings.end()) << c.picture;
        EXPECT_EQ(at->second.routeEvent, c.routeEvent) << c.picture;
        EXPECT_EQ(at->second.affection, c.affection) << c.picture;
        EXPECT_EQ(words::WordsOfPicture(c.picture), c.words) << c.picture;
    }
    EXPECT_EQ(words::WordsOfPicture("obj\\x(day_001_020)9.bmp"), "");
}

// The meanings cover exactly the pictures the flow offers, and no list offers
// two entries that read the same.
TEST_F(ChoiceWords, EveryOfferedPictureHasWordsAndEntriesOfAListReadApart) {
    std::set<std::string> meant;
    for (const auto& [name, meaning] : words::GetChoiceMeanings()) meant.insert(name);
    const std::vector<std::string> offered = GetFlowChoicePictureNames();
    EXPECT_EQ(meant, std::set<std::string>(offered.begin(), offered.end()));
    ASSERT_FALSE(words::GetChoiceLists().empty());
    for (const std::vector<std::string>& list : words::GetChoiceLists()) {
        std::set<std::string> read;
        for (const std::string& name : list) {
            const std::string w = words::WordsOfPicture(name);
            EXPECT_FALSE(w.empty()) << name;
            EXPECT_TRUE(read.insert(w).second) << name << " reads as another entry of its list: " << w;
        }
    }
}

// Written: every picture's words fit its cell (the writer says nothing and
// succeeds); pictures with the same words show the same words and pictures
// with other words show other ones, in every row, with the name at the right
// end telling them apart.
TEST_F(ChoiceWords, ThePicturesShowTheirWordsAndKeepTheirNames) {
    EXPECT_TRUE(s_Written);
    EXPECT_EQ(s_Errors, "");
    for (const std::string& name : GetFlowChoicePictureNames()) {
        const SRgbPicture p = Read(name);
        ASSERT_EQ(p.width, 300) << name;
        ASSERT_EQ(p.height, 3 * kCellHeight) << name;
    }
    struct Pair {
        const char* a;
        const char* b;
        bool sameWords;
    };
    const Pair pairs[] = {
        {"obj\\x(day_001_020)0.bmp", "obj\\x(day_002_004)0.bmp", true},   // 風花と過ごす
        {"obj\\x(day_001_020)0.bmp", "obj\\x(day_001_020)1.bmp", false},  // のどか
        {"obj\\x(day_015_001)0.bmp", "obj\\x(day_015_001)1.bmp", false},  // みんな
        {"obj\\x(pr1_002_000)1.bmp", "obj\\x(pr1_002_000)2.bmp", false},  // 風花の手を取る
        {"obj\\x(pr1_002_000)2.bmp", "obj\\x(pr2_002_000)2.bmp", false},  // のどか
        {"obj\\x(pr3_016_000)1.bmp", "obj\\x(pr3_016_000)3.bmp", false},
        {"obj\\x(nod_sl2_001)1.bmp", "obj\\x(nod_hl2_001)1.bmp", true},   // のどかの想いに応える
    };
    for (const Pair& pair : pairs) {
        const SRgbPicture a = Read(pair.a), b = Read(pair.b);
        ASSERT_EQ(a.width, 300) << pair.a;
        ASSERT_EQ(b.width, 300) << pair.b;
        EXPECT_EQ(Columns(a, kWordsLeft, kWordsRight) == Columns(b, kWordsLeft, kWordsRight), pair.sameWords)
            << pair.a << " and " << pair.b << (pair.sameWords ? ": other words" : ": the same words");
        EXPECT_TRUE(Columns(a, kNameLeft, kNameRight) != Columns(b, kNameLeft, kNameRight))
            << pair.a << " and " << pair.b << ": the same name area";
        // Each row shows white ink in the words' place.
        for (int row = 0; row < 3; ++row) {
            int ink = 0;
            for (int y = row * kCellHeight + 2; y < (row + 1) * kCellHeight - 2; ++y)
                for (int x = kWordsLeft + 2; x < kWordsRight; ++x) ink += a.At(x, y) == 0xFFFFFF;
            EXPECT_GT(ink, 20) << pair.a << " row " << row;
        }
    }
}

// Played by the game: a day's list of five and a training's list of three, as
// the flow offers them; every row shows its own words. The frames are left
// under the test pictures to look at.
TEST(ChoiceWordsInTheGame, AStoryChoiceListShowsWhatEachEntryDoes) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        // A schedule step past the last one: the day flow waits, so the list
        // stays as the test opens it.
        r.Game().GetGameState()->SetValue(2, 40);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));
        r.FrameUntil([&] { return !r.Game().GetSceneManager()->IsTransitionRunning(); }, 60);
        r.Frame(1);
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        ASSERT_NE(host, nullptr);
        struct List {
            const char* stem;
            int count;
            const char* frame;
        };
        const List lists[] = {{"day_001_020", 5, "story_choice_words_day"},
                              {"pr3_016_000", 4, "story_choice_words_training"}};
        for (const List& list : lists) {
            CGameState& state = *r.Game().GetGameState();
            for (int k = 0; k < list.count; ++k)
                state.SetText(CChoiceListScene::kFirstSlot + k,
                              std::string("obj\\x(") + list.stem + ")" + std::to_string(k) + ".bmp");
            state.SetValue(CChoiceListScene::kCountValue, list.count);
            state.SetValue(CChoiceListScene::kResultValue, -1);
            host->RequestGameScene(kGameSceneChoice);
            r.Frame(1);
            auto* scene = dynamic_cast<CChoiceListScene*>(host->GetCurrentScene());
            ASSERT_NE(scene, nullptr) << list.stem;
            r.MoveMouse(600, 20);
            r.Frame(30);
            ASSERT_FALSE(scene->IsDecided()) << list.stem;
            // The words' place of each row differs from every other row's.
            CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
            std::set<std::uint64_t> rows;
            for (int row = 0; row < list.count; ++row) {
                const int top = CChoiceListScene::kFirstRowY + CChoiceListScene::kRowStep * row;
                const RECT area{CChoiceListScene::kRowX + kWordsLeft, top + 2, CChoiceListScene::kRowX + kWordsRight,
                                top + kCellHeight - 2};
                EXPECT_TRUE(rows.insert(pictures::HashRegion(screen, area)).second) << list.stem << " row " << row;
            }
            // The second row under the pointer, as a player sees it.
            r.MoveMouse(CChoiceListScene::kRowX + 100, CChoiceListScene::kFirstRowY + CChoiceListScene::kRowStep + 14);
            r.Frame(2);
            r.SaveFrame(list.frame);
        }
    });
}
