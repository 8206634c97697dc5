/*
 * Tests the two replay controllers, plain and scene, through `RunReplay`, which logs each played
 * script, each offered choice, "finish" and "return" in order and answers choices from a queue.
 * `ExploreAllAnswers` replays a scene once for every answer path by growing the answer queue one
 * entry per open choice. Each run builds a fresh `SReplayWorld`, so no state carries over between
 * runs. The other tests pin exact logs and state values for chosen scenes, the transition wait,
 * the programme builders and the read-record lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/story/replay_kit.h"
#include "tests/support/temp_dir.h"

namespace {

// Keeps only the played scripts, in log order, dropping the "choice:", "finish" and "return"
// entries.
std::vector<std::string> Scripts(const std::vector<std::string>& log) {
    std::vector<std::string> scripts;
    for (const auto& line : log)
        if (line.rfind("scr\\", 0) == 0) scripts.push_back(line);
    return scripts;
}

// Every path through the answers of one scene: each run must end back on the
// page, play each script at most once and offer only pictures. The scripts
// played on any path are added to `played`.
template <class Controller>
int ExploreAllAnswers(int route, int scene, const std::set<std::string>& read, std::set<std::string>& played) {
    int paths = 0;
    // Each call replays the scene from the start with `answers` as the queue. A run that stops at
    // a choice with n offered entries branches into n calls, each with one more answer. Two
    // two-way choices in turn give {} → {0},{1} → {0,0},{0,1},{1,0},{1,1}, which counts four
    // paths.
    std::function<void(std::deque<int>)> explore = [&](std::deque<int> answers) {
        SReplayRun run;
        {
            // The world ends with this block, before any recursive call builds its own world and
            // installs its own global script listener.
            SReplayWorld world;
            world.read = read;
            run = RunReplay<Controller>(world, route, scene, answers);
        }
        // Not a leaf yet: the run needs one more answer.
        if (run.openChoice > 0) {
            for (int a = 0; a < run.openChoice; ++a) {
                std::deque<int> next = answers;
                next.push_back(a);
                explore(next);
            }
            return;
        }
        // A leaf: the run finished without needing another answer.
        ++paths;
        EXPECT_TRUE(run.returned) << route << "/" << scene;
        std::vector<std::string> scripts = Scripts(run.log);
        EXPECT_FALSE(scripts.empty()) << route << "/" << scene;
        played.insert(scripts.begin(), scripts.end());
        // After sorting, any script played twice on this path sits next to its copy, so
        // `adjacent_find` finds it.
        std::sort(scripts.begin(), scripts.end());
        EXPECT_EQ(std::adjacent_find(scripts.begin(), scripts.end()), scripts.end()) << route << "/" << scene;
        // Every offered choice line must name "obj\\x" pictures.
        for (const auto& line : run.log)
            if (line.rfind("choice:", 0) == 0) {
                EXPECT_NE(line.find("obj\\x"), std::string::npos) << line;
            }
    };
    explore({});
    return paths;
}

struct SRange {
    int route, first, last;
};
// Route and first-to-last scene numbers counted as valid; route 2 has no entry, so every scene
// number on it selects nothing.
constexpr SRange kValidScenes[] = {{0, 0, 59}, {1, 0, 48}, {3, 0, 15}};

TEST(ReplayFlow, EveryValidSceneReturnsDownEveryAnswerPath) {
    for (const SRange& range : kValidScenes)
        for (int scene = range.first; scene <= range.last; ++scene) {
            std::set<std::string> played, again;
            // `read` starts empty for the plain replay, which does not look at read records;
            // `played` then collects every script any path reached.
            const int paths = ExploreAllAnswers<CReplayFlowController>(range.route, scene, {}, played);
            EXPECT_GE(paths, 1);
            // With every alternative read, the scene replay offers the same.
            EXPECT_EQ(ExploreAllAnswers<CSceneReplayFlowController>(range.route, scene, played, again), paths);
            EXPECT_EQ(again, played);
        }
}

TEST(ReplayFlow, NumbersThatSelectNothingReturnAtOnceWithoutWriting) {
    struct Case {
        int route, scene;
    };
    // Each case lies just outside `kValidScenes`: scene 16 follows route 3's last scene 15, scene
    // 60 follows route 0's last scene 59, negative scenes, and routes 2 and 7, which have no
    // range.
    for (const Case c : {Case{2, 0}, Case{3, 16}, Case{3, -1}, Case{0, 60}, Case{0, -1}, Case{1, -1}, Case{7, 3}}) {
        for (int controller = 0; controller < 2; ++controller) {
            SReplayWorld world;
            // A single tick is enough, because nothing should start. Both controllers are checked,
            // and values 140 to 160 must stay zero.
            const SReplayRun run = controller ? RunReplay<CSceneReplayFlowController>(world, c.route, c.scene, {}, 1)
                                              : RunReplay<CReplayFlowController>(world, c.route, c.scene, {}, 1);
            EXPECT_TRUE(run.returned) << c.route << "/" << c.scene;
            EXPECT_EQ(Scripts(run.log).size(), 0u);
            for (int v = 140; v <= 160; ++v) EXPECT_EQ(world.state.GetValue(v), 0) << v;
        }
    }
}

TEST(ReplayFlow, PrologueSceneOneFollowsBothSecondAnswers) {
    for (int second = 0; second < 2; ++second) {
        SReplayWorld world;
        // The first answer is 1; the second choice then picks between day_000_021 (answer 0) and
        // day_000_022 (answer 1). Both paths go on to day_000_023.
        const SReplayRun run = RunReplay<CReplayFlowController>(world, 1, 1, {1, second});
        ASSERT_TRUE(run.returned);
        const std::vector<std::string> expected = {
            "scr\\day_000\\day_000_017.txt", "choice: obj\\x_001_004.bmp obj\\x_001_005.bmp",
            "scr\\day_000\\day_000_019.txt", "scr\\day_000\\day_000_020.txt",
            "choice: obj\\x_001_006.bmp obj\\x_001_007.bmp",
            second == 0 ? "scr\\day_000\\day_000_021.txt" : "scr\\day_000\\day_000_022.txt",
            "scr\\day_000\\day_000_023.txt", "return"};
        EXPECT_EQ(run.log, expected);
    }
}

TEST(ReplayFlow, AnAnswerOutsideTheChoiceWaitsAtTheAnswerStep) {
    SReplayWorld world;
    // The controller is started directly on route 1, scene 0, with value 118 at 3 and answer 4 in
    // value 120. Five updates must leave 118 at 3 and log nothing.
    world.state.SetValue(181, 1);
    world.state.SetValue(182, 0);
    world.state.SetValue(118, 3);
    world.state.SetValue(120, 4);
    CRecordingReplay<CReplayFlowController> controller(world);
    controller.Start(nullptr);
    for (int i = 0; i < 5; ++i) controller.Update(nullptr);
    EXPECT_EQ(world.state.GetValue(118), 3);
    EXPECT_TRUE(world.log.empty());
}

TEST(ReplayFlow, HeroineScenesSetUpTheStateTheyDependOn) {
    struct Case {
        int scene, heroine, stage, a, b, day;
        const char* first;
    };
    for (const Case c : {Case{9, 0, 1, 0, 200, 29, "scr\\fuk\\fuk_sl2_001.txt"},
                         Case{26, 2, 1, 200, 0, 29, "scr\\iho\\iho_hl2_001.txt"},
                         Case{33, 2, 99, 0, 200, 29, "scr\\iho\\iho_sis_001.txt"},
                         Case{42, 4, 3, 0, 200, 29, "scr\\mai\\mai_sl3_001.txt"},
                         Case{48, 0, 0, 0, 200, 0, "scr\\fuk\\fuk_lv2_000.txt"},
                         Case{90, 0, 0, 0, 200, 0, "scr\\fuk\\fuk_lv2_000.txt"}}) {
        SReplayWorld world;
        // Three ticks reach the first script. For scene 26, for example, value 115 must be 2,
        // value 207 must be 200, value 212 must be 0 and value 220 must be 29.
        const SReplayRun run = RunReplay<CReplayFlowController>(world, 1, c.scene, {}, 3);
        ASSERT_FALSE(Scripts(run.log).empty()) << c.scene;
        EXPECT_EQ(Scripts(run.log).front(), c.first) << c.scene;
        EXPECT_EQ(world.state.GetValue(115), c.heroine) << c.scene;
        EXPECT_EQ(world.state.GetValue(205 + c.heroine), c.a) << c.scene;
        EXPECT_EQ(world.state.GetValue(210 + c.heroine), c.b) << c.scene;
        EXPECT_EQ(world.state.GetValue(220), c.day) << c.scene;
        // A stage of 0 in a case means value 226 plus the heroine is not checked.
        if (c.stage != 0) {
            EXPECT_EQ(world.state.GetValue(226 + c.heroine), c.stage) << c.scene;
        }
    }
}

TEST(ReplayFlow, FirstHeroineFirstStageSetsItsSeenBitAndFinishes) {
    SReplayWorld world;
    const SReplayRun run = RunReplay<CReplayFlowController>(world, 1, 9, {});
    EXPECT_EQ(run.log, (std::vector<std::string>{"scr\\fuk\\fuk_sl2_001.txt", "finish", "return"}));
    // After this run, value 231 must be 2.
    EXPECT_EQ(world.state.GetValue(231), 2);
}

TEST(ReplayFlow, TheLongSlEventOfTheFirstHeroine) {
    // Stage 7 "sl": the first answer's two scripts meet the second choice.
    SReplayWorld world;
    // Answer 1 on the first choice plays sl5_004 and sl5_005; answer 0 on the second choice plays
    // sl5_006. Value 231 then ends at 16.
    const SReplayRun run = RunReplay<CReplayFlowController>(world, 1, 15, {1, 0});
    const std::vector<std::string> expected = {
        "scr\\fuk\\fuk_sl5_001.txt", "choice: obj\\x(fuk_sl5_001)0.bmp obj\\x(fuk_sl5_001)1.bmp",
        "scr\\fuk\\fuk_sl5_004.txt", "scr\\fuk\\fuk_sl5_005.txt",
        "choice: obj\\x(fuk_sl5_003)0.bmp obj\\x(fuk_sl5_003)1.bmp", "scr\\fuk\\fuk_sl5_006.txt",
        "finish", "return"};
    EXPECT_EQ(run.log, expected);
    EXPECT_EQ(world.state.GetValue(231), 16);
}

TEST(ReplayFlow, TrainingScenesNameTraineeKindAndVariant) {
    struct Case {
        int scene, trainee, kind, variant;
        const char* first;
    };
    for (const Case c : {Case{59, 3, 8, 0, "scr\\pr4\\pr4_016_000.txt"}, Case{25, 1, 5, 0, "scr\\pr2\\pr2_010_000.txt"},
                         Case{27, 1, 6, 0, "scr\\pr2\\pr2_012_000.txt"}, Case{16, 1, 0, 1, "scr\\pr2\\pr2_001_000.txt"},
                         Case{13, 0, 7, 1, "scr\\pr1\\pr1_013_000.txt"}, Case{0, 0, 0, 0, "scr\\pr1\\pr1_000_000.txt"}}) {
        SReplayWorld world;
        // Route 0, two ticks. Value 157 names the trainee, and values 140 and 144 plus the trainee
        // hold that trainee's kind and variant. Scene 59, for example, must give trainee 3, value
        // 143 = 8, value 147 = 0 and script pr4_016_000.
        const SReplayRun run = RunReplay<CReplayFlowController>(world, 0, c.scene, {}, 2);
        EXPECT_EQ(world.state.GetValue(157), c.trainee) << c.scene;
        EXPECT_EQ(world.state.GetValue(140 + c.trainee), c.kind) << c.scene;
        EXPECT_EQ(world.state.GetValue(144 + c.trainee), c.variant) << c.scene;
        ASSERT_FALSE(Scripts(run.log).empty());
        EXPECT_EQ(Scripts(run.log).front(), c.first) << c.scene;
    }
}

TEST(ReplayFlow, TrainingEventsWithTwoChoices) {
    struct Case {
        int scene;
        std::deque<int> answers;
        std::vector<std::string> scripts;
    };
    const Case cases[] = {
        // The second choice's first entry plays 005, as in the story, for every trainee.
        {16, {1, 0}, {"scr\\pr2\\pr2_001_000.txt", "scr\\pr2\\pr2_001_002.txt", "scr\\pr2\\pr2_001_005.txt"}},
        {1, {1, 0}, {"scr\\pr1\\pr1_001_000.txt", "scr\\pr1\\pr1_001_002.txt", "scr\\pr1\\pr1_001_005.txt"}},
        {11, {1, 1}, {"scr\\pr1\\pr1_011_000.txt", "scr\\pr1\\pr1_011_002.txt", "scr\\pr1\\pr1_011_004.txt"}},
        {1, {2}, {"scr\\pr1\\pr1_001_000.txt", "scr\\pr1\\pr1_001_003.txt"}},
        {44, {3, 1}, {"scr\\pr3\\pr3_016_000.txt", "scr\\pr3\\pr3_016_004.txt", "scr\\pr3\\pr3_016_006.txt"}},
    };
    for (const Case& c : cases) {
        SReplayWorld world;
        const SReplayRun run = RunReplay<CReplayFlowController>(world, 0, c.scene, c.answers);
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(Scripts(run.log), c.scripts) << c.scene;
    }
    // The third trainee's four-way answer counts a route event.
    for (const auto& [answer, value] : {std::pair{1, 250}, std::pair{2, 249}, std::pair{3, 250}}) {
        SReplayWorld world;
        RunReplay<CReplayFlowController>(world, 0, 44, {answer, 0});
        EXPECT_EQ(world.state.GetValue(value), 1) << answer;
    }
    SReplayWorld none;
    RunReplay<CReplayFlowController>(none, 0, 44, {0, 0});
    for (int v = 248; v <= 252; ++v) EXPECT_EQ(none.state.GetValue(v), 0);
}

TEST(ReplayFlow, TheFinishWaitsForTheTransition) {
    SReplayWorld world;
    world.state.SetValue(181, 3);
    world.state.SetValue(182, 0);
    world.state.SetValue(181, 1);
    world.state.SetValue(182, 10);
    world.state.SetValue(118, 0);
    // A first controller plays one script on the same state, and the controller under test then
    // starts on that state.
    CRecordingReplay<CReplayFlowController> first(world);
    first.Start(nullptr);
    first.Update(nullptr);  // plays the stage-1 "hl" script
    CRecordingReplay<CReplayFlowController> controller(world);
    controller.Start(nullptr);
    world.state.SetValue(120, 0);
    // When the controller hands over to another scene, `pending` is cleared and the controller is
    // started again, as the host would do. Six ticks at most are allowed before the finish.
    for (int i = 0; i < 6 && !controller.IsFinishing(); ++i) {
        controller.Update(nullptr);
        if (world.host.pending) {
            world.host.pending = 0;
            controller.Start(nullptr);
        }
    }
    ASSERT_TRUE(controller.IsFinishing());
    // While a transition runs, the return is held; once it ends, the next update must return.
    world.transitionRunning = true;
    for (int i = 0; i < 5; ++i) controller.Update(nullptr);
    EXPECT_FALSE(world.returned);
    world.transitionRunning = false;
    controller.Update(nullptr);
    EXPECT_TRUE(world.returned);
    // Until the switch happens, further ticks do not return again.
    world.log.clear();
    controller.Update(nullptr);
    EXPECT_TRUE(world.log.empty());
}

TEST(ReplayFlow, StepProgrammesFromTheState) {
    {
        // A seen stage is passed: the next stage's level scene plays.
        CGameState state;
        // Heroine 1 is at stage 3, with a value of 4 at position 236 + 1. The programme opens with
        // nod_lv4_000 and also raises value 227 to 4, so the builder writes to the state.
        state.SetValue(115, 1);
        state.SetValue(226 + 1, 3);
        state.SetValue(236 + 1, 4);
        const CReplayProgramme programme = BuildHeroineProgramme(state);
        ASSERT_FALSE(programme.empty());
        EXPECT_EQ(programme.front().script, "scr\\nod\\nod_lv4_000.txt");
        EXPECT_EQ(state.GetValue(227), 4);
    }
    {
        // Equal ratings: the day scene.
        CGameState state;
        // With heroine 4 at stage 3 and both rating values at zero, the day-29 scene comes first.
        // Heroine 0 at stage 1 on day 7 gives fuk_d07_001.
        state.SetValue(115, 4);
        state.SetValue(226 + 4, 3);
        state.SetValue(220, 29);
        const CReplayProgramme programme = BuildHeroineProgramme(state);
        ASSERT_FALSE(programme.empty());
        EXPECT_EQ(programme.front().script, "scr\\mai\\mai_d29_000.txt");
        state.SetValue(115, 0);
        state.SetValue(226, 1);
        state.SetValue(220, 7);
        EXPECT_EQ(BuildHeroineProgramme(state).front().script, "scr\\fuk\\fuk_d07_001.txt");
    }
    {
        CGameState state;
        // Heroine 4 at stage 1 gives an empty programme, and so does heroine number 5.
        state.SetValue(115, 4);
        state.SetValue(226 + 4, 1);
        EXPECT_TRUE(BuildHeroineProgramme(state).empty());
        state.SetValue(115, 5);
        EXPECT_TRUE(BuildHeroineProgramme(state).empty());
    }
    {
        CGameState state;
        // The training builder gives an empty programme for kind 9, for variant 2, and for trainee
        // number 4.
        state.SetValue(157, 0);
        state.SetValue(140, 9);
        EXPECT_TRUE(BuildTrainingProgramme(state).empty());
        state.SetValue(140, 2);
        state.SetValue(144, 2);
        EXPECT_TRUE(BuildTrainingProgramme(state).empty());
        state.SetValue(157, 4);
        state.SetValue(144, 0);
        EXPECT_TRUE(BuildTrainingProgramme(state).empty());
    }
}

// ---- the scene replay ----

TEST(SceneReplayFlow, PrologueChoicesFollowWhatHasBeenRead) {
    struct Case {
        std::set<std::string> read;
        std::deque<int> answers;
        std::vector<std::string> log;
    };
    // s0, s1 and s2 play whatever has been read; a or b follow the first choice, c or d the
    // second. When only one alternative of a choice has been read, it plays with no "choice:"
    // line. When neither has been read, the run returns after the script before that choice. Only
    // {a, b, d} offers the first choice, where answer 1 takes b.
    const std::string s0 = "scr\\day_000\\day_000_006.txt", a = "scr\\day_000\\day_000_007.txt",
                      b = "scr\\day_000\\day_000_008.txt", s1 = "scr\\day_000\\day_000_009.txt",
                      c = "scr\\day_000\\day_000_010.txt", d = "scr\\day_000\\day_000_011.txt",
                      s2 = "scr\\day_000\\day_000_012.txt";
    const std::string p01 = "choice: obj\\x_001_000.bmp obj\\x_001_001.bmp";
    const Case cases[] = {
        {{b, c}, {}, {s0, b, s1, c, s2, "return"}},
        {{a, d}, {}, {s0, a, s1, d, s2, "return"}},
        {{a, b, d}, {1}, {s0, p01, b, s1, d, s2, "return"}},
        {{}, {}, {s0, "return"}},
        {{a}, {}, {s0, a, s1, "return"}},
    };
    for (const Case& k : cases) {
        SReplayWorld world;
        world.read = k.read;
        const SReplayRun run = RunReplay<CSceneReplayFlowController>(world, 1, 0, k.answers);
        EXPECT_EQ(run.log, k.log);
    }
}

TEST(SceneReplayFlow, EventChoicesDropUnreadAlternatives) {
    SReplayWorld world;
    world.read = {"scr\\fuk\\fuk_sl5_002.txt", "scr\\fuk\\fuk_sl5_006.txt", "scr\\fuk\\fuk_sl5_007.txt"};
    // Only sl5_002, sl5_006 and sl5_007 are read. The kit logs the unread picture as "-", and text
    // slots 70 to 75 must be left empty afterwards.
    const SReplayRun run = RunReplay<CSceneReplayFlowController>(world, 1, 15, {1});
    ASSERT_TRUE(run.returned);
    // The first choice keeps one picture and is taken at once; the count still includes the dropped one.
    EXPECT_EQ(run.log[1], "choice: obj\\x(fuk_sl5_001)0.bmp -");
    EXPECT_EQ(run.log[2], "scr\\fuk\\fuk_sl5_002.txt");
    EXPECT_EQ(Scripts(run.log).back(), "scr\\fuk\\fuk_sl5_007.txt");
    for (int slot = 70; slot <= 75; ++slot) EXPECT_EQ(world.state.GetText(slot), "");
}

// The read record of a script is a file under "save\\read"; a name too long
// for a path names none.
TEST(SceneReplayFlow, ReadRecordsAreFilesUnderSaveRead) {
    // The record is a four-byte file. Its backslash script path is looked up with forward slashes
    // under save/read in the temporary folder; the empty name and a 300-character name both count
    // as unread.
    CTempFolder folder;
    folder.WriteFile("save/read/scr/day_000/day_000_038.txt", std::string(4, '\0'));
    EXPECT_TRUE(CSceneReplayFlowController::IsScriptRead("scr\\day_000\\day_000_038.txt"));
    EXPECT_FALSE(CSceneReplayFlowController::IsScriptRead("scr\\day_000\\day_000_037.txt"));
    EXPECT_FALSE(CSceneReplayFlowController::IsScriptRead(""));
    EXPECT_FALSE(CSceneReplayFlowController::IsScriptRead(std::string(300, 'a')));
}

}  // namespace
