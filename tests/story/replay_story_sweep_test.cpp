// Every replayed heroine and training event against the story: the day
// schedule is put into the same event (same heroine, stage and ratings, same
// trainee, kind and variant) and both are played down every answer path. The
// replay must play the story's scripts and choices from the event's first
// script on (the story's lead-in script of a heroine event is not replayed).
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "story/day_flow_controller.h"
#include "tests/story/replay_kit.h"

namespace {

// What a scene needs of the story: the replay's state set up for it.
struct SEvent {
    bool training = false;
    int who = 0;    // heroine or trainee
    int stage = 0;  // heroine stage (99: the sister event)
    bool hl = false;
    int kind = 0, variant = 0;
};

SEvent EventOfScene(int route, int scene) {
    SEvent e;
    if (route == 0) {
        e.training = true;
        e.who = scene / 15;
        const int r = scene % 15;
        e.kind = r < 12 ? r / 2 : r - 6;
        e.variant = r < 12 ? r % 2 : (r == 13 ? 1 : 0);
        return e;
    }
    if (scene == 33) {
        e.who = 2;
        e.stage = 99;
        return e;
    }
    int first = 9, heroine = 0, firstStage = 1;
    if (scene > 33) first = 34, heroine = 3;
    if (scene >= 42) first = 42, heroine = 4, firstStage = 3;
    const int k = scene - first;
    e.who = heroine + (heroine < 3 ? k / 8 : 0);
    e.stage = firstStage + 2 * ((k % 8) / 2);
    e.hl = k % 2 != 0;
    return e;
}

// The day schedule at the evening route (step 30) or the training route
// (step 11) of day 29, with every optional choice open (flag A set).
void PrepareStory(CGameState& s, const SEvent& e) {
    s.SetValue(220, 29);
    if (e.training) {
        s.SetValue(2, 11);
        s.SetValue(157, e.who);
        s.SetValue(140 + e.who, e.kind);
        s.SetValue(144 + e.who, e.variant);
        s.SetValue(215 + e.who, 1);
        s.SetValue(216, 1);
        return;
    }
    s.SetValue(2, 30);
    s.SetValue(115, e.who);
    s.SetValue(215 + e.who, 1);
    if (e.stage == 99) {
        // Her sister event: heroine 2 at the top level, heroine 1 at level 3,
        // both leaning to rating A.
        s.SetValue(202, 90);
        s.SetValue(201, 50);
        s.SetValue(206, 200);
        s.SetValue(207, 200);
        return;
    }
    s.SetValue(226 + e.who, e.stage);
    if (e.who == 4) {
        // Heroine 4 leans as most trainees do.
        for (int t = 0; t < 2; ++t) s.SetValue(e.hl ? 205 + t : 210 + t, 200);
    } else {
        s.SetValue(e.hl ? 205 + e.who : 210 + e.who, 200);
    }
}

struct SStoryRun {
    std::vector<std::string> log;  // scripts and "choice: ..." lines
    int openChoice = 0;
    bool done = false;
};

std::string ChoiceLine(const CGameState& s, std::vector<int>& offered) {
    std::string line = "choice:";
    for (int i = 0; i < s.GetValue(119); ++i) {
        const std::string picture = s.GetText(30 + i);
        line += " " + (picture.empty() ? std::string("-") : picture);
        if (!picture.empty()) offered.push_back(i);
    }
    return line;
}

// Plays the story's event with the answers given, until the flow leaves the step.
SStoryRun RunStory(const SEvent& event, std::deque<int> answers) {
    CGameState state;
    PrepareStory(state, event);
    CRecordingHost host;
    CDayFlowController flow;
    flow.SetHost(&host);
    flow.Bind(&state);
    SStoryRun run;
    const int step = state.GetValue(2);
    // The flow goes on to the next steps in the same call once the event ends.
    CFlowController::SetScriptListener([&](const std::string& path) {
        if (state.GetValue(2) == step) run.log.push_back(path);
    });
    for (int tick = 0; tick < 200; ++tick) {
        host.pending = 0;
        flow.Step();
        if (state.GetValue(2) != step) {
            run.done = true;
            break;
        }
        if (host.pending != kGameSceneChoice) continue;
        std::vector<int> offered;
        run.log.push_back(ChoiceLine(state, offered));
        int answer = offered.empty() ? 0 : offered.front();
        if (offered.size() > 1) {
            if (answers.empty()) {
                run.openChoice = static_cast<int>(offered.size());
                break;
            }
            answer = answers.front();
            answers.pop_front();
        }
        state.SetValue(120, answer);
    }
    CFlowController::SetScriptListener(nullptr);
    return run;
}

std::vector<std::string> ScriptsAndChoices(const std::vector<std::string>& log) {
    std::vector<std::string> kept;
    for (const auto& line : log)
        if (line.rfind("scr\\", 0) == 0 || line.rfind("choice:", 0) == 0) kept.push_back(line);
    return kept;
}

std::vector<std::string> ScriptsOf(const std::vector<std::string>& log) {
    std::vector<std::string> kept;
    for (const auto& line : log)
        if (line.rfind("scr\\", 0) == 0) kept.push_back(line);
    return kept;
}

// The first script of an event, named from the event alone: 001 of the
// heroine's branch and stage (or of her sister event), 000 of the trainee's
// event.
std::string FirstScriptOf(const SEvent& e) {
    static const char* const kHeroines[] = {"fuk", "nod", "iho", "crs", "mai"};
    static const char* const kTrainees[] = {"pr1", "pr2", "pr3", "pr4"};
    char name[64];
    if (e.training) {
        const int number = e.kind <= 5 ? 2 * e.kind + e.variant : e.kind == 6 ? 12 : e.kind == 7 ? 13 : 16;
        std::snprintf(name, sizeof name, "scr\\%s\\%s_%03d_000.txt", kTrainees[e.who], kTrainees[e.who], number);
    } else if (e.stage == 99) {
        std::snprintf(name, sizeof name, "scr\\%s\\%s_sis_001.txt", kHeroines[e.who], kHeroines[e.who]);
    } else {
        std::snprintf(name, sizeof name, "scr\\%s\\%s_%s%d_001.txt", kHeroines[e.who], kHeroines[e.who],
                      e.hl ? "hl" : "sl", e.stage / 2 + 2);
    }
    return name;
}

// The story's part from the event's first script on; empty when the story
// never played that script.
std::vector<std::string> FromEventStart(const std::vector<std::string>& story, const SEvent& event) {
    const std::string first = FirstScriptOf(event);
    for (std::size_t i = 0; i < story.size(); ++i)
        if (story[i] == first) return std::vector<std::string>(story.begin() + static_cast<long>(i), story.end());
    return {};
}

struct SPath {
    int route, scene;
    std::deque<int> answers;
    std::vector<std::string> replay;  // scripts and choices
};

// Every answer path of the animation replay of a scene.
std::vector<SPath> ReplayPaths(int route, int scene) {
    std::vector<SPath> paths;
    std::function<void(std::deque<int>)> explore = [&](std::deque<int> answers) {
        SReplayWorld world;
        const SReplayRun run = RunReplay<CReplayFlowController>(world, route, scene, answers);
        if (run.openChoice > 0) {
            for (int a = 0; a < run.openChoice; ++a) {
                std::deque<int> next = answers;
                next.push_back(a);
                explore(next);
            }
            return;
        }
        EXPECT_TRUE(run.returned) << route << "/" << scene;
        paths.push_back({route, scene, answers, ScriptsAndChoices(run.log)});
    };
    explore({});
    return paths;
}

std::vector<std::pair<int, int>> EventScenes() {
    std::vector<std::pair<int, int>> scenes;
    for (int scene = 0; scene <= 59; ++scene) scenes.emplace_back(0, scene);
    for (int scene = 9; scene <= 47; ++scene) scenes.emplace_back(1, scene);
    return scenes;
}

std::string Describe(const SPath& p) {
    std::string text = std::to_string(p.route) + "/" + std::to_string(p.scene) + " answers";
    for (int a : p.answers) text += " " + std::to_string(a);
    return text;
}

TEST(ReplayAgainstStory, EveryEventSceneFollowsTheStoryDownEveryAnswerPath) {
    int compared = 0;
    for (const auto& [route, scene] : EventScenes()) {
        for (const SPath& path : ReplayPaths(route, scene)) {
            const SStoryRun story = RunStory(EventOfScene(route, scene), path.answers);
            ASSERT_EQ(story.openChoice, 0) << Describe(path) << ": the story asks once more";
            ASSERT_TRUE(story.done) << Describe(path);
            const std::vector<std::string> expected = FromEventStart(story.log, EventOfScene(route, scene));
            ASSERT_FALSE(expected.empty()) << Describe(path) << ": the story never played " << FirstScriptOf(EventOfScene(route, scene));
            EXPECT_EQ(path.replay, expected) << Describe(path);
            ++compared;
        }
    }
    // 60 training scenes and 39 heroine scenes, most of them with choices.
    EXPECT_EQ(compared, 246);
}

// With only the scripts of one of the story's answer paths read, the scene
// replay asks nothing and plays exactly that path.
TEST(ReplayAgainstStory, SceneReplayOfOnePathReadPlaysThatPathAlone) {
    for (const auto& [route, scene] : EventScenes()) {
        for (const SPath& path : ReplayPaths(route, scene)) {
            const SStoryRun story = RunStory(EventOfScene(route, scene), path.answers);
            const std::vector<std::string> scripts = ScriptsOf(FromEventStart(story.log, EventOfScene(route, scene)));
            ASSERT_FALSE(scripts.empty()) << Describe(path);
            SReplayWorld world;
            world.read.insert(scripts.begin(), scripts.end());
            const SReplayRun run = RunReplay<CSceneReplayFlowController>(world, route, scene, {});
            EXPECT_EQ(run.openChoice, 0) << Describe(path);
            EXPECT_TRUE(run.returned) << Describe(path);
            EXPECT_EQ(ScriptsOf(run.log), scripts) << Describe(path);
        }
    }
}

// Heroine 1's last "hl" scene with only its second branch read: the choice
// keeps that branch's picture alone and plays its scripts.
TEST(ReplayAgainstStory, SceneReplayWithOnlyTheSecondBranchRead) {
    SReplayWorld world;
    world.read = {"scr\\nod\\nod_hl5_001.txt", "scr\\nod\\nod_hl5_004.txt", "scr\\nod\\nod_hl5_005.txt",
                  "scr\\nod\\nod_hl5_006.txt"};
    const SReplayRun run = RunReplay<CSceneReplayFlowController>(world, 1, 24, {});
    const std::vector<std::string> expected = {"scr\\nod\\nod_hl5_001.txt",
                                               "choice: - obj\\x(nod_hl5_001)1.bmp",
                                               "scr\\nod\\nod_hl5_004.txt",
                                               "scr\\nod\\nod_hl5_005.txt",
                                               "scr\\nod\\nod_hl5_006.txt",
                                               "finish",
                                               "return"};
    EXPECT_EQ(run.log, expected);
}

}  // namespace
