// The sample story as scenes, read from the scripts the data builder writes:
// through the recorded runs of the day schedule (tests/story/traces), each
// scene's first script sets a background and starts a theme, and no script
// starts the theme that already plays; every replay begins with its theme and
// background; effects are few and never start with a voice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "story/flow_names.h"
#include "story/replay_flow_controller.h"
#include "tests/story/replay_kit.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/story_plan.h"

namespace {

namespace fs = std::filesystem;

// What a written story script does, from its commands.
struct SStaged {
    bool loaded = false;
    std::string theme;  // the music file a command starts, or empty
    bool background = false;
    bool effect = false;
    bool voice = false;
};

class StoryStaging : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Traces = TraceFolder();
        s_Folder = std::make_unique<CTempFolder>();
        ASSERT_TRUE(demo::WriteStoryFiles(s_Folder->GetPath()));
    }
    static void TearDownTestSuite() { s_Folder.reset(); }

public:
    static SStaged Read(const std::string& path) {
        static std::map<std::string, SStaged> cache;
        const auto at = cache.find(path);
        if (at != cache.end()) return at->second;
        SStaged staged;
        CAdvScript script;
        staged.loaded = script.Load(path);
        for (int i = 1; i <= script.GetCount(); ++i) {
            const CAdvCommand& c = *script.GetRecord(i);
            if (c.code == 12) staged.theme = c.str[0];
            if (c.code == 4) staged.background = true;
            if (c.code == 15) staged.effect = true;
            if (c.code == 3 && !c.str[2].empty()) staged.voice = true;
        }
        cache[path] = staged;
        return staged;
    }

protected:
    static std::unique_ptr<CTempFolder> s_Folder;
    // Found before the suite's folder becomes the current one.
    static fs::path s_Traces;

private:
    static fs::path TraceFolder();
};

std::unique_ptr<CTempFolder> StoryStaging::s_Folder;
fs::path StoryStaging::s_Traces;

fs::path StoryStaging::TraceFolder() {
    fs::path here = fs::path(__FILE__).parent_path();
    if (here.is_relative()) {
        const char* build = std::getenv("QV_TEST_PROGRAM_DIR");
        here = (build ? fs::path(build) : fs::current_path()) / here;
    }
    return fs::weakly_canonical(here / ".." / "story" / "traces");
}

// The scenes of a recorded run: the scripts between two story scenes other
// than a choice list (the day count, training, movie, summary, character room
// and bonus screen all come with a reset of the adventure scene or with none
// of its scripts before the next reset).
std::vector<std::vector<std::string>> ScenesOf(const fs::path& trace) {
    std::vector<std::vector<std::string>> scenes(1);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind, value;
        fields >> kind >> value;
        if (kind == "script") {
            scenes.back().push_back(value);
        } else if (kind == "scene" && value != "5" && !scenes.back().empty()) {
            scenes.emplace_back();
        }
    }
    return scenes;
}

}  // namespace

TEST_F(StoryStaging, InEveryRecordedSceneAThemeStartsOnlyWhereTheMoodChanges) {
    std::vector<fs::path> traces;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(s_Traces, error))
        if (entry.path().extension() == ".trace") traces.push_back(entry.path());
    ASSERT_GE(traces.size(), 7u) << s_Traces;
    int pairs = 0, scenes = 0;
    for (const fs::path& trace : traces) {
        for (const std::vector<std::string>& scene : ScenesOf(trace)) {
            if (scene.empty()) continue;
            ++scenes;
            std::string playing;
            for (std::size_t i = 0; i < scene.size(); ++i) {
                const SStaged s = Read(scene[i]);
                ASSERT_TRUE(s.loaded) << scene[i];
                if (i == 0) {
                    // Nothing plays and nothing shows at a scene's start.
                    EXPECT_FALSE(s.theme.empty()) << trace.filename() << ": " << scene[i] << " begins a scene";
                    EXPECT_TRUE(s.background) << trace.filename() << ": " << scene[i] << " begins a scene";
                } else {
                    ++pairs;
                    EXPECT_NE(s.theme, playing) << trace.filename() << ": " << scene[i] << " after " << scene[i - 1]
                                                << " starts the theme that plays";
                }
                if (!s.theme.empty()) playing = s.theme;
            }
        }
    }
    // The runs reach far: hundreds of scripts that follow one another.
    EXPECT_GT(pairs, 1000);
    EXPECT_GT(scenes, 500);
}

TEST_F(StoryStaging, EveryReplayBeginsWithItsThemeAndBackground) {
    std::set<std::string> firsts;
    const int lastScene[4] = {59, 47, -1, CReplayFlowController::kLastEnding};
    for (int route = 0; route < 4; ++route)
        for (int scene = 0; scene <= lastScene[route]; ++scene) {
            SReplayWorld world;
            const SReplayRun run = RunReplay<CReplayFlowController>(world, route, scene, {}, 20);
            if (!run.log.empty() && run.log.front().rfind("scr\\", 0) == 0) firsts.insert(run.log.front());
        }
    // Training events, the prologue's scenes, the heroines' events, endings.
    EXPECT_GE(firsts.size(), 100u);
    for (const std::string& path : firsts) {
        const SStaged s = Read(path);
        ASSERT_TRUE(s.loaded) << path;
        EXPECT_FALSE(s.theme.empty()) << path << " begins a replay";
        EXPECT_TRUE(s.background) << path << " begins a replay";
    }
}

namespace {

// The themes that can be playing when a script ends: its own, or where it
// starts none, whatever plays after any script that can come before it in
// its scene.
std::set<std::string> ThemesInEffectAfter(const std::string& path, std::map<std::string, std::set<std::string>>& memo,
                                          std::set<std::string>& walking) {
    const auto known = memo.find(path);
    if (known != memo.end()) return known->second;
    std::set<std::string> themes;
    const SStaged s = StoryStaging::Read(path);
    if (!s.theme.empty()) {
        themes.insert(s.theme);
    } else if (walking.insert(path).second) {
        const auto& before = demo::story_plan::GetStoryPlan().before;
        const auto at = before.find(path);
        if (at != before.end())
            for (const std::string& p : at->second) {
                const std::set<std::string> earlier = ThemesInEffectAfter(p, memo, walking);
                themes.insert(earlier.begin(), earlier.end());
            }
        walking.erase(path);
    }
    memo[path] = themes;
    return themes;
}

}  // namespace

TEST_F(StoryStaging, NoTwoScriptsThatCanFollowOneAnotherStartTheSameTheme) {
    // Every pair the day schedule's tables allow, beyond the recorded runs:
    // a script that starts a theme never starts the one in effect, carried
    // from where its scene began.
    const demo::story_plan::SStoryPlan& plan = demo::story_plan::GetStoryPlan();
    EXPECT_TRUE(plan.conflicts.empty());
    std::map<std::string, std::set<std::string>> memo;
    std::set<std::string> walking;
    int pairs = 0, carried = 0;
    for (const auto& [path, before] : plan.before)
        for (const std::string& p : before) {
            ++pairs;
            const SStaged b = Read(path);
            if (b.theme.empty()) continue;
            const std::set<std::string> playing = ThemesInEffectAfter(p, memo, walking);
            carried += Read(p).theme.empty() && !playing.empty();
            EXPECT_EQ(playing.count(b.theme), 0u) << p << " then " << path << " starts " << b.theme
                                                  << ", which plays already";
        }
    // Some pairs are judged by a theme carried from an earlier script.
    EXPECT_GT(carried, 0);
    EXPECT_GT(pairs, 500);
    for (const std::string& path : plan.sceneStarts) EXPECT_FALSE(Read(path).theme.empty()) << path;
}

TEST_F(StoryStaging, EffectsMarkAFewMomentsAndNeverStartWithAVoice) {
    int scripts = 0, effects = 0, voices = 0;
    for (const std::string& path : GetFlowScriptNames()) {
        const SStaged s = Read(path);
        ASSERT_TRUE(s.loaded) << path;
        ++scripts;
        effects += s.effect;
        voices += s.voice;
        EXPECT_FALSE(s.effect && s.voice) << path;
    }
    EXPECT_LE(effects * 3, scripts) << effects << " of " << scripts;
    EXPECT_GT(effects, 0);
    EXPECT_GT(voices, 100);
}
