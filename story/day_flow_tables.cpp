/*
 * Holds the op lists that drive each scripted stretch of a new game and hands them out by what is
 * being played: the prologue, the four day-part tables indexed by day 1..30, day 31, the heroines'
 * route scenes by heroine, level and hl, the level scenes, the sister event and the training
 * episodes. Heroine 0's route scenes are written out by hand; those of heroines 1..4 are built at
 * compile time from compact SRouteScene rows through BuildRoute and BuildAll into kBuiltRoutes,
 * which RouteSceneProgram indexes with the same flattening. Targets in G, GoTo and a choice's
 * third argument are op positions counted from 1, as in the prologue's numbering.
 */
#include "story/day_flow_tables.h"

#include <array>

using namespace flowop;

namespace {

// Shared by Day31Program and SingleScriptProgram: play script 0, then finish.
constexpr SFlowOp kSingle[] = {S(0), Done()};

// Prologue: C(a, b) offers the numbered pictures a and b.
constexpr SFlowOp kPrologue[] = {
    S(0), S(1), S(2), S(3), S(4), S(5), S(6),          // 1-7
    CP(-1, 0, 1), A(), B2(7, 8), S(9),                 // 8-11
    CP(-1, 2, 3), A(), B2(10, 11),                     // 12-14
    S(12), S(13), S(14), S(15), S(16), S(17),          // 15-20
    CP(-1, 4, 5), A(), B2(18, 19), S(20),              // 21-24
    CP(-1, 6, 7), A(), B2(21, 22),                     // 25-27
    S(23), S(24), S(25), S(26), S(27),                 // 28-32
    CP(-1, 8, 9), A(), B2(28, 29), S(30),              // 33-36
    CP(-1, 10, 11), A(), B2(31, 32),                   // 37-39
    S(33), S(34), S(35), S(36),                        // 40-43
    CP(-1, 12, 13), A(), B2(37, 38), S(39),            // 44-47
    CP(-1, 14, 15), A(), B2(40, 41), S(42),            // 48-51
    Done(),                                            // 52
};

// One script per sub-step, then the finish.
constexpr SFlowOp k0[] = {S(0), Done()};
constexpr SFlowOp k01[] = {S(0), S(1), Done()};
constexpr SFlowOp k1[] = {S(1), Done()};
constexpr SFlowOp k12[] = {S(1), S(2), Done()};
constexpr SFlowOp k2[] = {S(2), Done()};
constexpr SFlowOp k23[] = {S(2), S(3), Done()};
constexpr SFlowOp k234[] = {S(2), S(3), S(4), Done()};
constexpr SFlowOp k3[] = {S(3), Done()};
constexpr SFlowOp k345[] = {S(3), S(4), S(5), Done()};
constexpr SFlowOp k4[] = {S(4), Done()};
constexpr SFlowOp k5[] = {S(5), Done()};
constexpr SFlowOp k56[] = {S(5), S(6), Done()};
constexpr SFlowOp k6[] = {S(6), Done()};
constexpr SFlowOp k7[] = {S(7), Done()};
constexpr SFlowOp k8[] = {S(8), Done()};
constexpr SFlowOp k9[] = {S(9), Done()};
constexpr SFlowOp k10[] = {S(10), Done()};

// Day start.
constexpr SFlowOp kStart01[] = {S(0), S(1), C(1, 2), A(), B({2, 3, -1, -1, -1}, {kH1, kH2}),
                                S(4), S(5), S(6), C(6, 4), A(), B({7, 8, 9, 10, -1}, {kH0, kH1, kH2, kH3}),
                                S(11), S(12), Done()};
constexpr SFlowOp kStart06[] = {S(0), S(10), Change(kChangeFlagBAll), Done()};
constexpr SFlowOp kStart08[] = {S(0), C(0, 3), A(), B({1, 2, 3, -1, -1}, {kH2, kH1 | kH0, kH3 | kH4}), S(4), Done()};
constexpr SFlowOp kStart11[] = {S(0), C(0, 3), A(), B({1, 2, 3, -1, -1}, {kH3 | kH4, kH0 | kH2, kH1}), S(4), Done()};
constexpr SFlowOp kStart13[] = {S(10), Change(kChangeFlagAAll), S(0), Done()};
constexpr SFlowOp kStart20[] = {S(0), S(1), S(2), S(3), S(4), Done()};

// Index 0 stays empty so each day indexes its own entry; DayProgram rejects day 0 before it is
// read. Most days reuse shared lists such as k0.
constexpr FlowProgram kStart[31] = {
    {},      kStart01, k0, k01, k0, k0, kStart06, k0, kStart08, k0, k0,  // 0-10
    kStart11, k0,      kStart13, k0, k0, k0, k0, k0, k0, kStart20,      // 11-20
    k0,      k0,       k0, k0, k0, k0, k0, k01, k0, k01,                 // 21-30
};

// Midday.
constexpr SFlowOp kMid01[] = {S(13), Select(kSelectFocus, {14, 15, 16, 17}), Done()};
constexpr SFlowOp kMid03[] = {S(2), Select(kSelectFocusCount, {3, 4, 5, 6}), S(7), Done()};
constexpr SFlowOp kMid15[] = {S(1), C(1, 2), A(), B({2, 3, -1, -1, -1}, {0, kAll}), S(4), Done()};
constexpr SFlowOp kMid21[] = {S(1), C(1, 5), A(), B({2, 3, 4, 5, 6}, {kH0, kH1, kH2, kH3, kH4}), S(7), Done()};
constexpr SFlowOp kMid24[] = {S(1), Select(kSelectStageOfHeroine1, {3, 2, -1, -1}), S(4), Done()};

constexpr FlowProgram kMidday[31] = {
    {},  kMid01, k12, kMid03, k12, k1, k1, k1, k5, k1, k1,  // 0-10
    k56, k1,     k1,  k1,     kMid15, k1, k1, k12, k1, k5,  // 11-20
    kMid21, k1,  k12, kMid24, k1, k1, k1, k2, k1, k2,       // 21-30
};

// Afternoon.
constexpr SFlowOp kAft01[] = {S(18), S(19), C(20, 5), A(), B({20, 21, 22, 23, 24}, {kH0, kH1, kH2, kH3, kH4}), S(25),
                              Done()};
constexpr SFlowOp kAft02[] = {S(3), S(4), C(4, 5), A(), B({5, 6, 7, 8, 9}, {kH0, kH1, kH2, kH3, kH4}), S(10), Done()};
constexpr SFlowOp kAft03[] = {S(8), S(9), Done()};
constexpr SFlowOp kAft05[] = {S(10), S(2), Done()};
constexpr SFlowOp kAft06[] = {S(2), C(2, 4), A(), B({3, 4, 5, 6, -1}, {kH0, kH3, kH2, kH1}), S(7), Done()};
constexpr SFlowOp kAft23[] = {S(3), S(4), Change(kChangeAffection, kH1 | kH3), S(5), Done()};
constexpr SFlowOp kAft24[] = {S(5), S(6), S(7), Done()};
constexpr SFlowOp kAft27[] = {S(2), S(3), Skip(), S(4), Done()};

constexpr FlowProgram kAfternoon[31] = {
    {},  kAft01, kAft02, kAft03, k345, kAft05, kAft06, k2, k6, k2, k2,  // 0-10
    k7,  k2,     k2,     k2,     k5,   k2,     k23,    k3, k2, k6,      // 11-20
    k8,  k2,     kAft23, kAft24, k234, k234,   kAft27, k345, k234, k345,  // 21-30
};

// Evening.
constexpr SFlowOp kEve02[] = {S(11), C(11, 2), A(), B({12, 13, -1, -1, -1}, {0, kH4}), S(14), Done()};
constexpr SFlowOp kEve05[] = {S(3), S(4), Done()};
constexpr SFlowOp kEve08[] = {S(7), S(8), Done()};
constexpr SFlowOp kEve30[] = {S(6), Select(kSelectAllHeroines, {7, 8, -1, -1}), Done()};

constexpr SFlowOp kEve01[] = {S(26), Done()};

constexpr FlowProgram kEvening[31] = {
    {},  kEve01, kEve02, k10, k6, kEve05, k8, kEve05, kEve08, k3, k3,  // 0-10
    k8,  k3,     k3,     k3,  k6, k3,     k4, k4,     k3,     k7,      // 11-20
    k9,  k3,     k6,     k8,  k5, k5,     k5, k6,     k5,     kEve30,  // 21-30
};

// Heroine 0's route scenes, as numbered in full.
constexpr SFlowOp kFukHl2[] = {S(0), S(1), C(1, 2, 7, "fuk_sl4"), A(1), B2(2, 3), Done(kDoneSeenBit, 2), S(2), GoTo(6)};
constexpr SFlowOp kFukSl2[] = {S(0), S(1), Done(kDoneSeenBit, 2)};
constexpr SFlowOp kFukL3[] = {S(0), S(1), Done(kDoneSeenBit, 4)};
constexpr SFlowOp kFukHl4[] = {S(0), S(1), Done(kDoneSeenBit, 8)};
// By position: op 3 is the choice, whose third argument names op 6, and op 5 jumps to op 6 (script
// 2, then finish) or op 8 (script 3, then finish); both finishes set seen bit 8.
constexpr SFlowOp kFukSl4[] = {S(0), S(1), C(1, 2, 6), A(1), G({6, 8, -1, -1, -1}),
                               S(2), Done(kDoneSeenBit, 8), S(3), Done(kDoneSeenBit, 8)};
constexpr SFlowOp kFukHl5[] = {S(0), S(1), S(2), Done(kDoneSeenBit, 0x10)};
// By position: the first choice's paths start at op 6 (scripts 2 and 3, then the second choice at
// op 8) or op 12 (scripts 4 and 5, then GoTo(8)), so both entries meet the same second choice
// before the finish at op 11 sets seen bit 0x10.
constexpr SFlowOp kFukSl5[] = {S(0), S(1), C(1, 2, 6), A(1), G({6, 12, -1, -1, -1}), S(2), S(3),
                               C(3, 2), A(), B2(6, 7), Done(kDoneSeenBit, 0x10), S(4), S(5), GoTo(8)};

// The other heroines' route scenes: scripts, a first choice with the two
// entry paths, an optional second choice that both paths lead to.
struct SPath {
    std::array<int, 3> scripts{-1, -1, -1};
};
struct SRouteScene {
    std::array<int, 3> pre{-1, -1, -1};
    int ref1 = -1;  // -1: no choice
    SPath e0, e1;
    int ref2 = -1;
    SPath f0, f1;
};

// Number of leading non-negative entries, 0..3; scanning stops at the first negative, so in {2,
// -1, 4} the 4 is never counted.
constexpr int Count(const std::array<int, 3>& a) {
    int n = 0;
    while (n < 3 && a[static_cast<std::size_t>(n)] >= 0) ++n;
    return n;
}

// Layout: scripts; choice (flag A clear: to the entry-0 path; entry 1 counts
// a route event when counted); await; branch to the paths; each path's
// scripts and a jump to the second choice or the finish; the second choice
// the same way; the finish sets the scene's bit.
constexpr SBuiltProgram BuildRoute(const SRouteScene& s, int bit, bool firstChoiceOptional, int heroine) {
    SBuiltProgram p;
    for (int i = 0; i < Count(s.pre); ++i) p.Add(S(s.pre[static_cast<std::size_t>(i)]));
    // A scene with no choice is only its scripts and the finish.
    if (s.ref1 < 0) {
        p.Add(Done(kDoneSeenBit, bit));
        return p;
    }
    const int n0 = Count(s.e0.scripts), n1 = Count(s.e1.scripts);
    // Positions count from 1, so the choice lands one past the pre scripts already added: two pre
    // scripts give size 2 and choice 3.
    const int choice = static_cast<int>(p.size) + 1;
    // The choice is followed by its await and branch, so path 0 starts three ops later; each path
    // is its scripts plus one GoTo. For R(P(0, 1), 1, P(2), P(3)): choice 3, path0 6, path1 8,
    // after 10, where the finish sits.
    const int path0 = choice + 3, path1 = path0 + n0 + 1, after = path1 + n1 + 1;
    int second = -1, finish = after;
    int g0 = -1, g1 = -1;
    // A second choice takes the finish's place and pushes the finish back past its own choice,
    // await, branch and two paths. With single-script f0 and f1 after 10: second 10, g0 13, g1 15,
    // finish 17.
    if (s.ref2 >= 0) {
        second = after;
        g0 = second + 3;
        g1 = g0 + Count(s.f0.scripts) + 1;
        finish = g1 + Count(s.f1.scripts) + 1;
    }
    // The Add calls from here must follow exactly the layout the positions above assume; adding,
    // dropping or reordering an op shifts every later target.
    p.Add(C(s.ref1, 2, firstChoiceOptional ? path0 : -1));
    // Heroines 1..3 get path0 as the choice's third argument and an await carrying heroine + 1;
    // heroine 4, with firstChoiceOptional false, gets -1 and a plain A().
    p.Add(firstChoiceOptional ? A(heroine + 1) : A());
    p.Add(G({path0, path1, -1, -1, -1}));
    for (int i = 0; i < n0; ++i) p.Add(S(s.e0.scripts[static_cast<std::size_t>(i)]));
    // Both paths end with a jump to the same place, so either entry reaches the second choice, or
    // the finish when there is none.
    p.Add(GoTo(s.ref2 >= 0 ? second : finish));
    for (int i = 0; i < n1; ++i) p.Add(S(s.e1.scripts[static_cast<std::size_t>(i)]));
    p.Add(GoTo(s.ref2 >= 0 ? second : finish));
    if (s.ref2 >= 0) {
        p.Add(C(s.ref2, 2));
        p.Add(A());
        p.Add(G({g0, g1, -1, -1, -1}));
        for (int i = 0; i < Count(s.f0.scripts); ++i) p.Add(S(s.f0.scripts[static_cast<std::size_t>(i)]));
        p.Add(GoTo(finish));
        for (int i = 0; i < Count(s.f1.scripts); ++i) p.Add(S(s.f1.scripts[static_cast<std::size_t>(i)]));
        p.Add(GoTo(finish));
    }
    p.Add(Done(kDoneSeenBit, bit));
    return p;
}

// Omitted arguments leave paths empty and refs at -1, so R(P(0, 1)) builds two scripts and the
// finish.
constexpr SRouteScene R(std::array<int, 3> pre, int ref1 = -1, std::array<int, 3> e0 = {-1, -1, -1},
                        std::array<int, 3> e1 = {-1, -1, -1}, int ref2 = -1, std::array<int, 3> f0 = {-1, -1, -1},
                        std::array<int, 3> f1 = {-1, -1, -1}) {
    SRouteScene s;
    s.pre = pre;
    s.ref1 = ref1;
    s.e0.scripts = e0;
    s.e1.scripts = e1;
    s.ref2 = ref2;
    s.f0.scripts = f0;
    s.f1.scripts = f1;
    return s;
}

constexpr int kNone = -1;
constexpr std::array<int, 3> P(int a, int b = kNone, int c = kNone) { return {a, b, c}; }

// [heroine - 1][level - 2][hl]
struct SRouteRow {
    // False only for heroine 4's level 2, whose programs stay default-constructed.
    bool present;
    SRouteScene scene;
};
// Rows for heroines 1..4 in the order nod, iho, crs, mai, each holding levels 2..5 as an [hl
// false, hl true] pair.
constexpr SRouteRow kRoutes[4][4][2] = {
    {   // nod
        {{true, R(P(0, 1), 1, P(2), P(3))}, {true, R(P(0, 1), 1, P(2, 4), P(3, 4))}},
        {{true, R(P(0, 1), 1, P(2), P(3))}, {true, R(P(0, 1), 1, P(2), P(3))}},
        {{true, R(P(0, 1), 1, P(2, 4), P(3, 4))}, {true, R(P(0, 1), 1, P(2, 4), P(3, 4))}},
        {{true, R(P(0, 1), 1, P(2, 4), P(3, 4))}, {true, R(P(0, 1), 1, P(2, 3, 6), P(4, 5, 6))}},
    },
    {   // iho
        {{true, R(P(0, 1), 1, P(2), P(3), 2, P(4), P(5))}, {true, R(P(0, 1), 1, P(2), P(3), 2, P(4), P(5))}},
        {{true, R(P(0, 1), 1, P(2), P(3))}, {true, R(P(0, 1), 1, P(2, 4), P(3, 4))}},
        {{true, R(P(0, 1), 1, P(2, 3, 6), P(4, 5, 6))}, {true, R(P(0, 1), 1, P(2, 3, 6), P(4, 5, 6))}},
        {{true, R(P(0, 1), 1, P(2, 3), P(4, 5), 3, P(6), P(7))}, {true, R(P(0, 1), 1, P(2, 3), P(4, 5), 3, P(6), P(7))}},
    },
    {   // crs
        {{true, R(P(0, 1), 1, P(2), P(3))}, {true, R(P(0, 1), 1, P(2), P(3))}},
        {{true, R(P(0, 1), 1, P(2, 4), P(3, 4))}, {true, R(P(0, 1))}},
        {{true, R(P(0, 1))}, {true, R(P(0, 1), 1, P(2, 3), P(4, 5), 3, P(6), P(7))}},
        {{true, R(P(0, 1), 1, P(2), P(3))}, {true, R(P(0, 1, 2), 2, P(3), P(4), 3, P(5), P(6))}},
    },
    {   // mai: no level-2 scene
        {{false, {}}, {false, {}}},
        {{true, R(P(0, 1))}, {true, R(P(0, 1))}},
        {{true, R(P(0, 1), 1, P(2), P(3))}, {true, R(P(0, 1), 1, P(2), P(3))}},
        {{true, R(P(0, 1, 2), 2, P(3), P(4))}, {true, R(P(0, 1, 2), 2, P(3), P(4))}},
    },
};

// The seen bit for a route level: level 2 gives 2, 3 gives 4, 4 gives 8 and 5 gives 0x10, the same
// bits heroine 0's written-out scenes set.
constexpr int LevelBit(int level) { return 1 << (level - 1); }

// Expands one element per index I: I / 8 is heroine - 1, (I / 2) % 4 is level - 2 and I % 2 is hl.
// For I = 13: heroine 2, level 4, hl true, built with bit 8, the first choice optional and heroine
// 2 passed.
template <std::size_t... I>
constexpr auto BuildAll(std::index_sequence<I...>) {
    // Flattened [heroine - 1][level - 2][hl].
    return std::array<SBuiltProgram, sizeof...(I)>{
        (kRoutes[I / 8][(I / 2) % 4][I % 2].present
             ? BuildRoute(kRoutes[I / 8][(I / 2) % 4][I % 2].scene, LevelBit(static_cast<int>((I / 2) % 4) + 2),
                          I / 8 < 3, static_cast<int>(I / 8) + 1)
             : SBuiltProgram{})...};
}
// 32 entries, 4 heroines by 4 levels by 2, all computed at compile time.
constexpr auto kBuiltRoutes = BuildAll(std::make_index_sequence<32>());

// Level scenes finish with kDoneStage and 1; heroine 4's uses 2, as LevelSceneProgram picks.
constexpr SFlowOp kLevel[] = {S(0), Done(kDoneStage, 1)};
constexpr SFlowOp kLevelHeroine4[] = {S(0), Done(kDoneStage, 2)};

// By position: op 5 sends to one of three paths, op 6 (scripts 2, 5, 7, 8), op 11 (script 3, then
// GoTo(7) into script 5 onward) or op 13 (scripts 4 and 6, then GoTo(8) into script 7 onward);
// each ends at the kDoneSpecialEnding finish at op 10.
constexpr SFlowOp kSister[] = {S(0), S(1), CX(1), A(0, 3), G({6, 11, 13, -1, -1}), S(2), S(5), S(7), S(8),
                               Done(kDoneSpecialEnding), S(3), GoTo(7), S(4), S(6), GoTo(8)};

// Training episode shapes.
constexpr SFlowOp kTrainSingle[] = {S(0), Done()};
constexpr SFlowOp kTrainThree[] = {S(0), CX(0), A(0, kSelf), B3(1, 2, 3), Done()};
constexpr SFlowOp kTrainTwo[] = {S(0), C(0, 2), A(), B2(1, 2), Done()};
constexpr SFlowOp kTrainLong[] = {S(0), CX(0), A(0, kSelf), SFlowOp{EFlowOp::kBranch, {1, -1, 3, -1, -1}, {-1, 6, -1, -1, -1}},
                                  Done(), S(2), C(2, 2), A(), B2(5, 4), Done()};
// Trainee 2's kind-8 episode, by her flag A and heroine 1's (route events
// counted for heroines 2 and 1 by the entry).
constexpr SFlowOp kTrain16Both[] = {S(0), C(0, 4), A(3, 2, 3), B({1, 2, 3, 4, -1}), C(1, 2), A(), B2(5, 6), Done()};
// Picked by TrainingProgram from the two flags for trainee 2's episode 16; all but kTrain16None
// end in the same second choice between scripts 5 and 6.
constexpr SFlowOp kTrain16Own[] = {S(0), C(0, 2), A(3), B2(1, 2), C(1, 2), A(), B2(5, 6), Done()};
constexpr SFlowOp kTrain16Other[] = {S(0), CP(0, 0, 2), A(2), B2(1, 3), C(1, 2), A(), B2(5, 6), Done()};
constexpr SFlowOp kTrain16None[] = {S(0), S(1), Done()};

}  // namespace

FlowProgram PrologueProgram() { return kPrologue; }

// Days outside 1..30 get an empty program, so the 31-entry arrays are never overrun and entry 0 is
// never returned; a table value outside the four cases also falls out of the switch to an empty
// program.
FlowProgram DayProgram(EDayTable table, int day) {
    if (day < 1 || day > 30) return {};
    const auto d = static_cast<std::size_t>(day);
    switch (table) {
        case EDayTable::kStart: return kStart[d];
        case EDayTable::kMidday: return kMidday[d];
        case EDayTable::kAfternoon: return kAfternoon[d];
        case EDayTable::kEvening: return kEvening[d];
    }
    return {};
}

FlowProgram Day31Program() { return kSingle; }

FlowProgram SingleScriptProgram() { return kSingle; }

// Levels outside 2..5 get an empty program. Heroine 0 uses the written-out scenes, and her level 3
// ignores hl.
FlowProgram RouteSceneProgram(int heroine, int level, bool hl) {
    if (level < 2 || level > 5) return {};
    if (heroine == 0) {
        switch (level) {
            case 2: return hl ? FlowProgram(kFukHl2) : FlowProgram(kFukSl2);
            case 3: return kFukL3;
            case 4: return hl ? FlowProgram(kFukHl4) : FlowProgram(kFukSl4);
            default: return hl ? FlowProgram(kFukHl5) : FlowProgram(kFukSl5);
        }
    }
    // Negative heroines and heroines above 4 also get an empty program.
    if (heroine < 1 || heroine > 4) return {};
    // Same flattening as BuildAll: heroine 2, level 4, hl true gives 8 + 4 + 1 = 13.
    const auto index = static_cast<std::size_t>((heroine - 1) * 8 + (level - 2) * 2 + (hl ? 1 : 0));
    return kBuiltRoutes[index].View();
}

FlowProgram LevelSceneProgram(int heroine) { return heroine == 4 ? FlowProgram(kLevelHeroine4) : FlowProgram(kLevel); }

FlowProgram SisterEventProgram() { return kSister; }

// Maps a training kind 0..8 to an episode number; a nonzero variant picks the second column, which
// differs only for kinds 0..5, so kinds 6, 7 and 8 give 12, 13 and 16 either way. Kinds outside
// 0..8 give -1.
int TrainingEpisode(int kind, int variant) {
    static constexpr int kEpisodes[9][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 12}, {13, 13}, {16, 16}};
    if (kind < 0 || kind > 8) return -1;
    return kEpisodes[kind][variant != 0 ? 1 : 0];
}

// Picks the op list shape by episode number; episodes not listed, -1 included, give an empty
// program.
FlowProgram TrainingProgram(int trainee, int episode, bool ownFlagA, bool heroine1FlagA) {
    switch (episode) {
        case 0: case 10: case 13: return kTrainSingle;
        case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 12: return kTrainThree;
        case 8: return kTrainTwo;
        case 1: case 11: return kTrainLong;
        case 16:
            // Only trainee 2's episode 16 depends on the flags; any other trainee gets the plain
            // two-way shape.
            if (trainee != 2) return kTrainTwo;
            if (ownFlagA) return heroine1FlagA ? FlowProgram(kTrain16Both) : FlowProgram(kTrain16Own);
            return heroine1FlagA ? FlowProgram(kTrain16Other) : FlowProgram(kTrain16None);
        default: return {};
    }
}
