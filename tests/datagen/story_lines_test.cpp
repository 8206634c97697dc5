// The sample story's messages, read from the scripts the data builder writes:
// a heroine who speaks is named before her words, every other script narrates
// a sentence of its place's table that changes from day to day, every message
// ends with its script's name, and every message fits the message window as
// the game lays it out. In the game, a heroine's line shows under her caption
// and the message history keeps each line with its script's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "engine/change_display.h"
#include "engine/scene_script.h"
#include "game/adv_caption.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/parts/text_panel.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_switcher.h"
#include "graphics/blend_tables.h"
#include "graphics/text_layer.h"
#include "platform/encoding.h"
#include "story/flow_names.h"
#include "tests/support/game_runner.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/story_lines.h"

namespace {

namespace lines = demo::story_lines;

// A story script's one message as written: its text in UTF-8, its speaker
// and its voice.
struct SMessage {
    int count = 0;
    std::string sjis, text, voice;
    int speaker = 0;
};

class StoryLines : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Folder = std::make_unique<CTempFolder>();
        ASSERT_TRUE(demo::WriteStoryFiles(s_Folder->GetPath()));
        for (const std::string& path : GetFlowScriptNames()) {
            CAdvScript script;
            ASSERT_TRUE(script.Load(path)) << path;
            SMessage& m = s_Messages[path];
            for (int i = 1; i <= script.GetCount(); ++i) {
                const CAdvCommand& c = *script.GetRecord(i);
                if (c.code != 3) continue;
                ++m.count;
                m.sjis = c.str[0];
                m.text = SjisToUtf8(c.str[0]);
                m.voice = c.str[2];
                m.speaker = c.param[2];
            }
        }
    }
    static void TearDownTestSuite() {
        s_Messages.clear();
        s_Folder.reset();
    }

    static std::unique_ptr<CTempFolder> s_Folder;
    static std::map<std::string, SMessage> s_Messages;
};

std::unique_ptr<CTempFolder> StoryLines::s_Folder;
std::map<std::string, SMessage> StoryLines::s_Messages;

// The message without its tag and the space before it.
std::string SentenceOf(const std::string& text, const std::string& path) {
    std::string sentence = text.substr(0, text.size() - lines::TagOf(path).size());
    for (const std::string end : {"　", "/n"})
        if (sentence.size() >= end.size() && sentence.compare(sentence.size() - end.size(), end.size(), end) == 0)
            sentence.resize(sentence.size() - end.size());
    return sentence;
}

}  // namespace

TEST_F(StoryLines, ScriptsOfEachKindReadAsTheirPlaceAndSpeaker) {
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        // The prologue, a day's morning and evening, a training, an ending.
        {"scr\\day_000\\day_000_010.txt", "荷ほどきの手を止めて、窓の外を見た。　[day_000_010]"},
        {"scr\\day_001\\day_001_000.txt", "購買のパンは、今日も売り切れ寸前だ。　[day_001_000]"},
        {"scr\\day_002\\day_002_000.txt", "昼休みの中庭は、今日もにぎやかだ。　[day_002_000]"},
        {"scr\\day_001\\day_001_026.txt", "静かな夜が、ゆっくりと降りてきた。　[day_001_026]"},
        {"scr\\pr2\\pr2_002_000.txt", "汗が額を伝い、地面に落ちた。　[pr2_002_000]"},
        {"scr\\end\\day_032_003.txt", "手を振って、新しい道を歩き出す。　[day_032_003]"},
        // A heroine's event as it is led in: narrated, naming her.
        {"scr\\fuk\\fuk_sl2_000.txt", "振り向くと、風花がすぐ後ろにいた。　[fuk_sl2_000]"},
        // Heroines who speak with their voices.
        {"scr\\fuk\\fuk_sl2_001.txt", "風花「もっと強くなりたいんだ。」　[fuk_sl2_001]"},
        {"scr\\nod\\nod_d01_000.txt", "のどか「次はうまくやるからね。」　[nod_d01_000]"},
        {"scr\\crs\\crs_d01_000.txt", "クリス「ねえ、少し話せるかな？」　[crs_d01_000]"},
    };
    for (const Case& c : cases) {
        const auto at = s_Messages.find(c.path);
        ASSERT_NE(at, s_Messages.end()) << c.path;
        EXPECT_EQ(at->second.text, c.text) << c.path;
    }
    EXPECT_EQ(lines::PlaceOf("scr\\day_001\\day_001_026.txt"), lines::kEvening);
    EXPECT_EQ(lines::PlaceOf("scr\\day_001\\day_001_000.txt"), lines::kDaytime);
}

TEST_F(StoryLines, AHeroineWhoSpeaksIsNamedAndEveryOtherLineIsNarrated) {
    int spoken = 0, narrated = 0;
    for (const auto& [path, m] : s_Messages) {
        ASSERT_EQ(m.count, 1) << path;
        ASSERT_FALSE(m.text.empty()) << path;
        // Ends with the script's name, and holds no blank the message command drops.
        const std::string tag = lines::TagOf(path);
        ASSERT_GE(m.text.size(), tag.size()) << path;
        EXPECT_EQ(m.text.substr(m.text.size() - tag.size()), tag) << path;
        EXPECT_EQ(m.text.find(' '), std::string::npos) << path;
        if (!m.voice.empty()) {
            ++spoken;
            ASSERT_GE(m.speaker, 1) << path;
            ASSERT_LE(m.speaker, 5) << path;
            const std::string name = lines::kHeroineNames[m.speaker - 1];
            EXPECT_EQ(m.text.rfind(name + "「", 0), 0u) << path << ": " << m.text;
            EXPECT_NE(SentenceOf(m.text, path).rfind("」"), std::string::npos) << path;
        } else {
            ++narrated;
            EXPECT_EQ(m.text.find("「"), std::string::npos) << path << ": " << m.text;
        }
    }
    EXPECT_GT(spoken, 100);
    EXPECT_GT(narrated, 500);
}

TEST_F(StoryLines, SentencesVaryFromDayToDayAndUseEachTable) {
    // The first script of consecutive days never reads the same.
    std::string before;
    for (int day = 1; day <= 30; ++day) {
        char path[64];
        std::snprintf(path, sizeof path, "scr\\day_%03d\\day_%03d_000.txt", day, day);
        const auto at = s_Messages.find(path);
        ASSERT_NE(at, s_Messages.end()) << path;
        const std::string sentence = SentenceOf(at->second.text, path);
        EXPECT_NE(sentence, before) << path;
        before = sentence;
    }
    // Every table's every sentence is read somewhere, and no sentence is read
    // in two places.
    std::map<std::string, std::set<int>> placesOf;
    std::map<int, std::set<std::string>> sentences;
    std::set<std::string> words;
    for (const auto& [path, m] : s_Messages) {
        if (!m.voice.empty()) {
            const std::string sentence = SentenceOf(m.text, path);
            words.insert(sentence.substr(sentence.find("「")));
            continue;
        }
        const int place = lines::PlaceOf(path);
        std::string sentence = SentenceOf(m.text, path);
        // A heroine's name stands for any other.
        for (const char* name : lines::kHeroineNames) {
            const std::size_t at = sentence.find(name);
            if (at != std::string::npos) sentence.replace(at, std::string(name).size(), "%s");
        }
        sentences[place].insert(sentence);
        placesOf[sentence].insert(place);
    }
    for (int place = 0; place < lines::kPlaceCount; ++place)
        EXPECT_EQ(sentences[place].size(), static_cast<std::size_t>(lines::kTableSize)) << "place " << place;
    for (const auto& [sentence, places] : placesOf) EXPECT_EQ(places.size(), 1u) << sentence;
    // The heroines say every line of theirs.
    EXPECT_EQ(words.size(), static_cast<std::size_t>(lines::kTableSize));
}

// Measured as the game lays a message out: the adventure scene's message text
// at (6, 368) in its own font. Every character stays on the screen, above the
// system bar's buttons (from y 459) and clear of the wait icon (24 pixels
// square at (608, 424)) and the touch-reaction icon (at (596, 410)).
TEST_F(StoryLines, EveryMessageFitsTheMessageWindow) {
    ResetHeadlessDisplay();
    CBlendTables::BuildAll();
    CTestApp app([](CTestApp&) {
        CChangeDisplayDDraw changer;
        CTextPanel panel;
        const RECT icons[2] = {{608, 424, 632, 448}, {596, 410, 620, 434}};
        int measured = 0;
        for (const auto& [path, m] : s_Messages) {
            // Laid out by bytes: lines break only where the message says so.
            const std::vector<PanelChar> chars = LayOutPanelText(m.sjis.c_str(), 26);
            int breaks = 0;
            for (std::size_t i = 0; i + 1 < m.sjis.size(); ++i) breaks += m.sjis.compare(i, 2, "/n") == 0;
            ASSERT_FALSE(chars.empty()) << path;
            EXPECT_EQ(chars.back().line, breaks) << path << " wraps";
            EXPECT_LE(chars.back().line, 1) << path;
            // Drawn by the game's own text layers.
            panel.SetText(m.sjis.c_str());
            CTextWindow& window = panel.GetCurrentWindow();
            ASSERT_EQ(window.GetLayerCount(), static_cast<int>(chars.size())) << path;
            for (int i = 0; i < window.GetLayerCount(); ++i) {
                const RECT r = window.GetLayer(i)->GetDrawnArea();
                ASSERT_GT(r.right, r.left) << path;
                EXPECT_GE(r.left, 0) << path;
                EXPECT_LE(r.right, 640) << path << " character " << i;
                EXPECT_GE(r.top, 368) << path;
                EXPECT_LE(r.bottom, 459) << path << " character " << i;
                for (const RECT& icon : icons) {
                    const bool over = r.left < icon.right && icon.left < r.right && r.top < icon.bottom &&
                                      icon.top < r.bottom;
                    EXPECT_FALSE(over) << path << " character " << i << " under an icon";
                }
            }
            ++measured;
        }
        EXPECT_GT(measured, 800);
    });
    app.Run();
}

// Played by the game: the narrated line of a day, then a heroine's line under
// her caption; the history's page before it is the day's line, its name and all.
TEST(StoryLinesInTheGame, AHeroinesLineAndANarratedLineShowAndStayInTheHistory) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.MoveMouse(320, 200);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame));
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        ASSERT_NE(host, nullptr);
        CAdvScene* adv = host->GetAdvScene();
        ASSERT_NE(adv, nullptr);
        CTextHistory::Global().Clear();
        struct Line {
            const char* script;
            const char* text;
            int caption;
            const char* frame;
        };
        const Line shown[] = {
            {"scr\\day_001\\day_001_000.txt", "購買のパンは、今日も売り切れ寸前だ。　[day_001_000]", 0, "story_line_narrated"},
            {"scr\\crs\\crs_d01_000.txt", "クリス「ねえ、少し話せるかな？」　[crs_d01_000]", 4, "story_line_heroine"},
        };
        int count = 0;
        for (const Line& line : shown) {
            StartSceneScript(*adv, line.script);
            host->RequestGameScene(kGameSceneAdventure);
            // A line on screen waits for a click before the script steps on.
            if (count > 0) r.ClickAt(320, 200);
            ++count;
            ASSERT_TRUE(r.FrameUntil(
                [&] {
                    return CTextHistory::Global().GetCount() == count && adv->IsMessageShown() &&
                           !adv->GetMessageText().IsBusy();
                },
                200))
                << line.script;
            r.Frame(20);  // the caption and the cross-fade settle
            EXPECT_EQ(SjisToUtf8(CTextHistory::Global().GetText(0)), line.text) << line.script;
            EXPECT_EQ(adv->GetSpeakerCaption().GetCaption(), line.caption) << line.script;
            EXPECT_EQ(adv->GetMessageText().GetCurrentWindow().GetLayerCount(),
                      static_cast<int>(LayOutPanelText(Utf8ToSjis(line.text).c_str(), 26).size()))
                << line.script;
            r.SaveFrame(line.frame);
        }
        // Wheel up: the history's first page is the line before.
        Headless().Wheel(1);
        ASSERT_TRUE(r.FrameUntil([&] { return adv->IsHistoryOpen(); }, 20));
        r.Frame(20);
        EXPECT_EQ(SjisToUtf8(CTextHistory::Global().GetText(1)), shown[0].text);
        EXPECT_EQ(adv->GetHistoryText().GetCurrentWindow().GetLayerCount(),
                  static_cast<int>(LayOutPanelText(Utf8ToSjis(shown[0].text).c_str(), 26).size()));
        r.SaveFrame("story_line_history");
    });
}
