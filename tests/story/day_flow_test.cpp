/*
 * Drives the day flow controller one Step at a time on a state of its own and checks which scene
 * it asks for, which scripts it starts and which numbered state values it changes. FlowKit wires a
 * controller, a host that only records requests and the static script listener together. Each test
 * sets values by number, steps, then reads values back. The last two tests run the flow inside a
 * real game to check completion counts, and check that every script and picture name the flow can
 * ask for exists in the sample game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "story/day_flow_controller.h"
#include "story/flow_names.h"
#include "tests/support/game_runner.h"

namespace {

// Every scene comes back null, so the host never builds or runs a real scene; a test learns what
// was asked for only through GetPendingType.
class CNoScenes : public CGameSceneMaker {
public:
    CGameScene* MakeScene(int, const CGameState*) override { return nullptr; }
    CAdvScene* MakeAdventureScene() override { return nullptr; }
};

// A controller on a state of its own, with a host that only records requests.
struct FlowKit {
    // The listener is set by a static call, so with two kits alive only the one built later
    // records scripts, and either destructor clears it for both.
    FlowKit() {
        flow.SetHost(&host);
        flow.Bind(&state);
        CFlowController::SetScriptListener([this](const std::string& path) { scripts.push_back(path); });
    }
    ~FlowKit() { CFlowController::SetScriptListener(nullptr); }
    int V(int n) const { return state.GetValue(n); }
    void Set(int n, int value) { state.SetValue(n, value); }
    // Sets value 2 to the step and value 118 to the sub-step, and clears value 3, before a test's
    // first Step.
    void At(int step, int sub = 0) {
        Set(2, step);
        Set(118, sub);
        Set(3, 0);
    }
    // One Step; the scene it asked for (-1 none).
    int Step() {
        host.ApplyPendingGameScene();
        scripts.clear();
        flow.Step();
        return host.GetPendingType();
    }

    CGameState state;
    CNoScenes maker;
    CGameSceneHost host{20, &maker};
    CDayFlowController flow;
    std::vector<std::string> scripts;
};

}  // namespace

// Day 29 at step 34 shows the day count and goes back to step 5; day 30 goes on to step 35 and
// starts day 31's ending script instead.
TEST(DayFlow, TheLastDaysOfTheLoop) {
    FlowKit k;
    k.At(34);
    k.Set(220, 29);
    EXPECT_EQ(k.Step(), kGameSceneDayCount);
    EXPECT_EQ(k.V(220), 30);
    EXPECT_EQ(k.V(2), 5);

    FlowKit end;
    end.At(34);
    end.Set(220, 30);
    EXPECT_EQ(end.Step(), kGameSceneAdventure);
    EXPECT_EQ(end.V(220), 31);
    EXPECT_EQ(end.V(2), 35);
    EXPECT_EQ(end.scripts, std::vector<std::string>{"scr\\end\\day_031_000.txt"});
}

// Each row gives one trainee a kind, variant and flag A, and sets that kind's seen bits (160 +
// kind) and second seen bits (185 + kind). Values 153 + trainee and 194 + trainee then hold
// whether the first and the second version are new. Row 2 traced: kind 0, variant 1, flag A set,
// nothing seen, gives 1 and 1.
TEST(DayFlow, TrainingEvaluationByKindTraineeVariantAndFlag) {
    struct Case {
        int kind, trainee, variant, flagA, seen, secondSeen;
        int firstTime, newSecond;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0, 1, 0},      // bit 1 is outside 0xAA
        {0, 0, 1, 1, 0, 0, 1, 1},      // bit 2 is inside 0xAA
        {0, 0, 1, 1, 2, 2, 0, 0},      // both seen
        {1, 1, 0, 1, 0, 0, 1, 1},      // 0xFF: bit 4
        {1, 1, 0, 0, 0, 0, 1, 0},      // no flag A: no second version
        {6, 2, 1, 1, 0x10, 0, 0, 1},   // kinds 6..8 take no variant: bit 0x10
        {7, 3, 0, 1, 0, 0, 1, 0},      // 0x00
        {8, 2, 0, 1, 0, 0, 1, 1},      // 0x33 holds bit 0x10
        {8, 1, 0, 1, 0, 0, 1, 0},      // 0x33 lacks bit 4
        {4, 3, 1, 1, 0, 0x80, 1, 0},   // 0xAA holds 0x80, seen in the second bits
    };
    for (const Case& c : cases) {
        FlowKit k;
        k.At(7);
        // Kind 99 is out of range, so only the trainee under test can change any flags.
        for (int t = 0; t < 4; ++t) k.Set(140 + t, 99);  // other trainees: no kind
        k.Set(140 + c.trainee, c.kind);
        k.Set(144 + c.trainee, c.variant);
        k.Set(215 + c.trainee, c.flagA);
        k.Set(160 + c.kind, c.seen);
        k.Set(185 + c.kind, c.secondSeen);
        // Preset to 7 so the check proves the step writes 0 or 1 rather than leaving the value
        // alone.
        k.Set(153 + c.trainee, 7);
        EXPECT_EQ(k.Step(), kGameSceneTraining);
        EXPECT_EQ(k.V(2), 9);
        EXPECT_EQ(k.V(153 + c.trainee), c.firstTime) << c.kind << " " << c.trainee;
        EXPECT_EQ(k.V(194 + c.trainee), c.newSecond) << c.kind << " " << c.trainee;
    }
    // Spot values of the event number; a middle argument of 9 is past the last kind and gives -1.
    EXPECT_EQ(CDayFlowController::TrainingEventNumber(0, 0, false), 1);
    EXPECT_EQ(CDayFlowController::TrainingEventNumber(1, 5, true), 27);
    EXPECT_EQ(CDayFlowController::TrainingEventNumber(3, 8, false), 60);
    EXPECT_EQ(CDayFlowController::TrainingEventNumber(2, 9, false), -1);
}

// All four trainees take kind 7. Only trainee 2 has variant 1 and flag A, so only bit 0x10 lands
// in the second seen bits.
TEST(DayFlow, MarkingSetsTheSeenBitsAndCyclesUntilEveryEventWasShown) {
    FlowKit k;
    k.At(9);
    for (int t = 0; t < 4; ++t) k.Set(140 + t, 7);  // single episode 013
    k.Set(144 + 2, 1);
    k.Set(215 + 2, 1);
    ASSERT_EQ(k.Step(), kGameSceneTraining + 1);  // the first training event
    for (int t = 0; t < 4; ++t) {
        // Does what the training scene would do: marks trainee t as shown and names t in value
        // 157.
        k.Set(149 + t, 1);
        k.Set(157, t);
        ASSERT_EQ(k.Step(), kGameSceneAdventure);  // the trainee's episode
        EXPECT_EQ(k.scripts.at(0), "scr\\pr" + std::to_string(t + 1) + "\\pr" + std::to_string(t + 1) + "_013_000.txt");
        const int scene = k.Step();  // marks, then the next trainee or the results
        EXPECT_EQ(scene, t < 3 ? kGameSceneTraining + 1 : kGameSceneTraining + 2) << t;
    }
    EXPECT_EQ(k.V(160 + 7), 0x55);  // kind 7 takes no variant
    EXPECT_EQ(k.V(185 + 7), 0x10);  // only trainee 2 has flag A
    EXPECT_EQ(k.V(2), 15);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(k.V(205 + t), 5);  // kind 7 raises rating A
    EXPECT_EQ(k.V(222), 1);
}

// A trainee number of 4, -1 or 9 in value 157 at step 23 goes straight to the results scene at
// step 26 without touching any seen bits 160..168.
TEST(DayFlow, NoTraineeOrAnUnknownOneEndsTheBlockWithoutMarking) {
    for (int trainee : {4, -1, 9}) {
        FlowKit k;
        k.At(23);
        k.Set(221, 1);
        k.Set(157, trainee);
        for (int t = 0; t < 4; ++t) k.Set(140 + t, 1);
        EXPECT_EQ(k.Step(), kGameSceneTraining + 2);
        EXPECT_EQ(k.V(2), 26);
        for (int kind = 160; kind <= 168; ++kind) EXPECT_EQ(k.V(kind), 0);
    }
    FlowKit none;
    none.At(10);
    none.Set(157, 4);
    EXPECT_EQ(none.Step(), kGameSceneTraining + 2);  // straight to the results
    EXPECT_EQ(none.V(2), 15);
}

// 199 + 5 stops at 200. A rating of INT_MAX also comes back as 200, so the cap is applied without
// overflowing.
TEST(DayFlow, ValuesStayWithinTheirCapsAndIndexesFromTheStateAreChecked) {
    FlowKit k;
    k.Set(200, 199);
    k.flow.AddAffection(0, 5);
    EXPECT_EQ(k.V(200), 200);
    k.Set(205, INT_MAX);
    k.flow.AddRatingA(0, 5);
    EXPECT_EQ(k.V(205), 200);
    k.flow.AddRatingB(7, 5);  // no such heroine
    k.Set(248, INT_MAX);
    k.flow.CountRouteEvent(0);
    // Route counters, unlike the capped values, wrap from INT_MAX to INT_MIN.
    EXPECT_EQ(k.V(248), INT_MIN);  // counters wrap
    // A focus heroine, kinds or an evening heroine from a damaged save change nothing.
    FlowKit d;
    d.At(7);
    d.Set(148, 1000);
    for (int t = 0; t < 4; ++t) d.Set(140 + t, -5), d.Set(153 + t, 3), d.Set(194 + t, 3);
    EXPECT_EQ(d.Step(), kGameSceneTraining);
    for (int n = 169; n <= 177; ++n) EXPECT_EQ(d.V(n), 0) << n;
    // Each pair was preset to 3 + 3; the sum is still 6 for trainees whose kind is -5.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(d.V(153 + t) + d.V(194 + t), 6);
    d.At(31);
    d.Set(115, -200);
    // Evening heroine -200 at step 31 moves on to step 33 with every heroine value (200..204) and
    // value 0 unchanged.
    d.Step();
    EXPECT_EQ(d.V(2), 33);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(d.V(200 + n), 0);
    EXPECT_EQ(d.V(0), 0);
}

// Affection 81 is level 4 on day 24 and level 5 from day 25. The thresholds after that are 20, 40,
// 60 and 80, each bound belonging to the lower level.
TEST(DayFlow, HeroineValuesAndLevels) {
    FlowKit k;
    k.Set(201, 81);
    k.Set(220, 24);
    EXPECT_EQ(k.flow.GetAffectionLevel(1), 4);
    k.Set(220, 25);
    EXPECT_EQ(k.flow.GetAffectionLevel(1), 5);
    for (int a : {0, 20, 21, 40, 41, 60, 61, 80, 81}) {
        k.Set(200, a);
        EXPECT_EQ(k.flow.GetAffectionLevel(0), a <= 20 ? 1 : a <= 40 ? 2 : a <= 60 ? 3 : a <= 80 ? 4 : 5);
    }
    // Heroine 4's ratings always sum to 100, and rating A is 100 when at least two trainees have
    // rating A 10 over B 5. For example, lean 5 sets trainees 0 and 2, so the popcount is 2 and A
    // is 100.
    for (int lean = 0; lean < 16; ++lean) {
        for (int t = 0; t < 4; ++t) {
            k.Set(205 + t, (lean >> t) & 1 ? 10 : 0);
            k.Set(210 + t, 5);
        }
        EXPECT_EQ(k.flow.GetRatingA(4) + k.flow.GetRatingB(4), 100);
        EXPECT_EQ(k.flow.GetRatingA(4), __builtin_popcount(static_cast<unsigned>(lean)) >= 2 ? 100 : 0);
    }
}

// Day 3 with every focus count at 2 plays entry 002, then entry 006 on the next step.
TEST(DayFlow, DayTablesPickByFocusAndLeaveAnUnbranchedEntryWaiting) {
    FlowKit k;
    k.At(16);
    k.Set(220, 3);
    for (int t = 0; t < 4; ++t) k.Set(169 + t, 2);
    k.Step();
    EXPECT_EQ(k.scripts.back(), "scr\\day_003\\day_003_002.txt");
    k.Step();
    EXPECT_EQ(k.scripts.back(), "scr\\day_003\\day_003_006.txt");  // a later trainee wins a tie

    FlowKit day1;
    day1.At(16);
    day1.Set(220, 1);
    day1.Set(148, 2);
    std::vector<std::string> played;
    // Steps until the flow leaves step 16, at most four times; day 1 with focus 2 plays exactly
    // two scripts.
    for (int i = 0; i < 4 && day1.V(2) == 16; ++i) {
        day1.Step();
        played.insert(played.end(), day1.scripts.begin(), day1.scripts.end());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"scr\\day_001\\day_001_013.txt", "scr\\day_001\\day_001_016.txt"}));

    // Day 2 evening: a two-way choice; entry 2 has no branch.
    FlowKit e;
    e.At(33, 2);
    e.Set(220, 2);
    EXPECT_EQ(e.Step(), kGameSceneChoice);
    EXPECT_EQ(e.V(119), 2);
    EXPECT_EQ(e.state.GetText(31), "obj\\x(day_002_011)1.bmp");
    // Picking entry 2, which has no branch, starts nothing and leaves sub-step 4. Each further
    // Step repeats the same test until an entry with a branch is picked.
    e.Set(120, 2);
    e.Step();
    EXPECT_TRUE(e.scripts.empty());
    EXPECT_EQ(e.V(118), 4);
    e.Step();
    EXPECT_EQ(e.V(118), 4);  // the same test runs again
    e.Set(120, 1);
    EXPECT_EQ(e.Step(), kGameSceneAdventure);
    EXPECT_EQ(e.scripts.back(), "scr\\day_002\\day_002_013.txt");
    EXPECT_EQ(e.V(204), 1);

    // Value changes and day 27's empty sub-step go on in the same call.
    FlowKit d27;
    // Sub-step 3 of day 27 is empty, so one Step runs through it and plays entry 004.
    d27.At(27, 3);
    d27.Set(220, 27);
    d27.Step();
    EXPECT_EQ(d27.scripts.back(), "scr\\day_027\\day_027_004.txt");
    FlowKit d13;
    d13.At(5, 2);
    d13.Set(220, 13);
    d13.Step();
    EXPECT_EQ(d13.scripts.back(), "scr\\day_013\\day_013_000.txt");
    // Day 13's script also sets flag A (215..219) for all five heroines.
    for (int h = 0; h < 5; ++h) EXPECT_EQ(d13.V(215 + h), 1);
}

// CGameRunner provides the current folder with a "save" folder. Writing save/read/scr/b.txt marks
// only scr\b.txt as read, so entry 0's slot (30) stays empty while the count stays 2.
TEST(DayFlow, OfferReadChoiceHidesEntriesWhoseScriptWasNotRead) {
    CGameRunner runner;  // a current folder with a "save" folder
    FlowKit k;
    std::filesystem::create_directories("save/read/scr");
    { std::ofstream("save/read/scr/b.txt") << "x"; }
    const std::string conditions[] = {"scr\\a.txt", "scr\\b.txt"};
    k.flow.SetChoiceConditions(conditions, 2);
    const std::string names[] = {"obj\\x(a)0.bmp", "obj\\x(a)1.bmp"};
    k.flow.OfferReadChoice(names, 2);
    EXPECT_EQ(k.V(119), 2);
    EXPECT_EQ(k.state.GetText(30), "");
    EXPECT_EQ(k.state.GetText(31), "obj\\x(a)1.bmp");
    EXPECT_EQ(k.state.GetText(70), "");
    // A 260-character path is reported as not read.
    EXPECT_FALSE(CFlowController::IsScriptRead(std::string(260, 'a')));
}

// Each case runs on day 31 and holds only the listed values; everything else in the state is zero.
TEST(DayFlow, EndingsByAffectionRatingsAndCounts) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> values;
        int ending;
    };
    const std::vector<Case> cases = {
        {"all heroines", {{247, 1}, {200, 150}}, 15},
        {"nobody at level 5", {{200, 80}, {201, 80}}, 16},
        {"heroine 1 at 90 on day 31", {{201, 90}, {206, 1}}, 4},
        {"tie with no counts goes to heroine 0", {{202, 150}, {203, 150}, {205, 3}, {210, 1}}, 1},
        {"evening count breaks a tie", {{202, 150}, {203, 150}, {176, 2}}, 10},
        {"focus count after equal evening counts", {{202, 150}, {203, 150}, {175, 1}, {176, 1}, {171, 3}}, 6},
        {"heroine 2 alternative", {{202, 150}, {241, 1}}, 9},
        {"heroine 4 leaning A", {{204, 150}, {205, 9}, {206, 9}}, 14},
        {"heroine 4 leaning B", {{204, 150}, {205, 9}}, 13},
        {"route events", {{203, 150}, {251, 15}}, 12},
        {"rating A below B", {{200, 150}, {205, 1}, {210, 2}}, 0},
        {"equal ratings, variant clear", {{200, 150}}, 0},
        {"equal ratings, variant set", {{200, 150}, {144, 1}}, 1},
    };
    for (const Case& c : cases) {
        FlowKit k;
        k.Set(220, 31);
        for (auto [n, v] : c.values) k.Set(n, v);
        EXPECT_EQ(k.flow.ChooseEnding(), c.ending) << c.what;
    }
    // The heroine 2 alternative case (ending 9) at step 37 plays day_032_009 as the ending script.
    FlowKit k;
    k.At(37);
    k.Set(202, 150);
    k.Set(241, 1);
    EXPECT_EQ(k.Step(), kGameSceneAdventure);
    EXPECT_EQ(k.scripts.back(), "scr\\end\\day_032_009.txt");
    EXPECT_EQ(k.V(2), 38);  // on to the bonus screen after this script
}

// Evening heroine 3 at affection 20 on day 12 plays her daily script for day 12.
TEST(DayFlow, HeroineRoutes) {
    // Below level 2: her daily scene of the day.
    FlowKit k;
    k.At(30);
    k.Set(115, 3);
    k.Set(220, 12);
    k.Set(203, 20);
    EXPECT_EQ(k.Step(), kGameSceneAdventure);
    EXPECT_EQ(k.scripts.back(), "scr\\crs\\crs_d12_000.txt");

    // Level 3 with the level-2 scene seen: stage 2 in the same call.
    FlowKit skip;
    skip.At(30);
    skip.Set(115, 0);
    skip.Set(220, 12);
    skip.Set(200, 50);
    skip.Set(226, 1);
    skip.Set(231, 2);
    skip.Step();
    EXPECT_EQ(skip.scripts.back(), "scr\\fuk\\fuk_lv3_000.txt");
    skip.Step();
    EXPECT_EQ(skip.V(226), 3);
    EXPECT_EQ(skip.V(2), 33);  // on through step 31 to the evening table

    // Flag A clear: no route choice, no route event (heroine 0's hl branch).
    FlowKit hl;
    hl.At(30);
    hl.Set(115, 0);
    hl.Set(220, 12);
    hl.Set(200, 30);
    hl.Set(226, 1);
    hl.Set(205, 10);
    std::vector<std::string> played;
    // Collects scripts only while the flow stays at step 30; no step may offer a choice.
    for (int i = 0; i < 6 && hl.V(2) == 30; ++i) {
        EXPECT_NE(hl.Step(), kGameSceneChoice);
        if (hl.V(2) == 30) played.insert(played.end(), hl.scripts.begin(), hl.scripts.end());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"scr\\fuk\\fuk_hl2_000.txt", "scr\\fuk\\fuk_hl2_001.txt",
                                                "scr\\fuk\\fuk_hl2_002.txt"}));
    EXPECT_EQ(hl.V(2), 33);
    EXPECT_EQ(hl.V(236), 2);
    EXPECT_EQ(hl.V(248), 0);

    // With flag A the choice is offered with the pictures the table names.
    FlowKit choice;
    choice.At(30, 3);
    choice.Set(115, 0);
    choice.Set(220, 12);
    choice.Set(200, 30);
    choice.Set(226, 1);
    choice.Set(205, 10);
    choice.Set(215, 1);
    EXPECT_EQ(choice.Step(), kGameSceneChoice);
    EXPECT_EQ(choice.state.GetText(30), "obj\\x(fuk_sl4_001)0.bmp");
    // Picking entry 1 plays hl2_003 and counts one route event in value 248.
    choice.Set(120, 1);
    choice.Step();
    EXPECT_EQ(choice.scripts.back(), "scr\\fuk\\fuk_hl2_003.txt");
    EXPECT_EQ(choice.V(248), 1);
}

TEST(DayFlow, TrainingEpisodes) {
    // No trainee due: the step goes on at once.
    FlowKit none;
    none.At(22);
    none.Set(157, 4);
    none.Step();
    EXPECT_EQ(none.V(2), 23);
    // Trainee 5 in value 157 leaves both step 22 and sub-step 0 as they were.
    FlowKit bad;
    bad.At(22);
    bad.Set(157, 5);
    bad.Step();
    EXPECT_EQ(bad.V(2), 22);
    EXPECT_EQ(bad.V(118), 0);

    // Without flag A two entries, with it three, and entry 2 counts.
    for (int flag : {0, 1}) {
        FlowKit k;
        k.At(11, 2);
        k.Set(157, 1);
        k.Set(141, 1);  // kind 1, variant 0: episode 002
        k.Set(216, flag);
        EXPECT_EQ(k.Step(), kGameSceneChoice);
        EXPECT_EQ(k.V(119), 2 + flag);
        EXPECT_EQ(k.state.GetText(30), "obj\\x(pr2_002_000)0.bmp");
        k.Set(120, 1 + flag);
        k.Step();
        EXPECT_EQ(k.scripts.back(), flag ? "scr\\pr2\\pr2_002_003.txt" : "scr\\pr2\\pr2_002_002.txt");
        EXPECT_EQ(k.V(249), flag);
    }
    // Trainee 2's kind-8 episode without her flag A but with heroine 1's.
    FlowKit k;
    k.At(11, 2);
    k.Set(157, 2);
    k.Set(142, 8);
    k.Set(216, 1);
    EXPECT_EQ(k.Step(), kGameSceneChoice);
    EXPECT_EQ(k.state.GetText(31), "obj\\x(pr3_016_000)2.bmp");
    k.Set(120, 1);
    k.Step();
    EXPECT_EQ(k.scripts.back(), "scr\\pr3\\pr3_016_003.txt");
    EXPECT_EQ(k.V(249), 1);
    EXPECT_EQ(k.V(250), 0);
}

// At step 39 the flow raises saved value 24 by one up to 255, and sets saved value 23 once the
// count reaches 3. It then clears value 200 and returns to step 0. Here the flow is never bound to
// a state and acts on the game's state through the host.
TEST(DayFlow, CompletionCountsUpToTwoHundredFiftyFive) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        struct Case {
            int before, after, thrice;
        };
        for (const Case c : {Case{0, 1, 0}, Case{2, 3, 1}, Case{254, 255, 1}, Case{255, 255, 1}, Case{-7, -6, 0}}) {
            CSystemConfig& config = *r.Game().GetSystemConfig();
            config.SetSaved(24, c.before);
            config.SetSaved(23, 0);
            CNoScenes maker;
            CGameSceneHost host(20, &maker);
            host.SetGame(&r.Game());
            CDayFlowController flow;
            flow.SetHost(&host);
            r.Game().GetGameState()->SetValue(2, 39);
            r.Game().GetGameState()->SetValue(200, 9);
            flow.Update(nullptr);
            EXPECT_EQ(config.GetSaved(24), c.after);
            EXPECT_EQ(config.GetSaved(23), c.thrice);
            EXPECT_EQ(r.Game().GetGameState()->GetValue(200), 0);
            EXPECT_EQ(r.Game().GetGameState()->GetValue(2), 0);
        }
        EXPECT_TRUE(r.WaitForScreen(1));
    });
}

TEST(DayFlow, TheSampleGameHoldsEveryNameTheFlowCanAskFor) {
    CGameRunner runner;
    const std::vector<std::string> scripts = GetFlowScriptNames();
    const std::vector<std::string> pictures = GetFlowChoicePictureNames();
    EXPECT_GT(scripts.size(), 800u);
    for (const std::vector<std::string>* list : {&scripts, &pictures})
        for (std::string name : *list) {
            for (char& c : name)
                if (c == '\\') c = '/';
            // Relative paths resolve against the sample game folder CGameRunner makes current.
            EXPECT_TRUE(std::filesystem::exists(name)) << name;
        }
    // The counts per heroine: stage, sl, hl and daily scripts; choice pictures.
    struct Count {
        const char* stem;
        int lv, sl, hl, daily, images;
    };
    for (const Count c : {Count{"fuk", 4, 16, 11, 30, 6}, Count{"nod", 4, 18, 21, 30, 16}, Count{"iho", 4, 25, 26, 30, 24},
                          Count{"crs", 4, 15, 21, 30, 16}, Count{"mai", 4, 11, 11, 30, 8}}) {
        auto count = [&](const std::vector<std::string>& list, const std::string& part) {
            int n = 0;
            for (const std::string& s : list)
                if (s.find(part) != std::string::npos) ++n;
            return n;
        };
        const std::string stem = c.stem;
        EXPECT_EQ(count(scripts, stem + "_lv"), c.lv) << stem;
        EXPECT_EQ(count(scripts, stem + "_sl"), c.sl) << stem;
        EXPECT_EQ(count(scripts, stem + "_hl"), c.hl) << stem;
        EXPECT_EQ(count(scripts, stem + "_d"), c.daily) << stem;
        // iho's sister pictures match "x(iho_s" as well, so they are taken out of her count;
        // exactly three such pictures exist.
        EXPECT_EQ(count(pictures, "x(" + stem + "_h") + count(pictures, "x(" + stem + "_s") -
                      (stem == "iho" ? count(pictures, "iho_sis") : 0),
                  c.images)
            << stem;
    }
    EXPECT_EQ(static_cast<int>(std::count_if(pictures.begin(), pictures.end(),
                                             [](const std::string& s) { return s.find("iho_sis") != std::string::npos; })),
              3);
}
