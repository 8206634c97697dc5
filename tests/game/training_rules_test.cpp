/*
 * Checks the training rules as plain functions over a CGameState: which kinds a trainee may train,
 * which variant a kind gets, what a half-day's offer holds, how stats show as digits, how the card
 * table turns, when a held button asks for the fast frame rate, and that the sample game writes
 * every named training file. The state values the tests set: the three stats of trainee t at
 * 200+t, 205+t and 210+t; the day at 220; the half of the day at 221; the morning's focus trainee
 * at 158; and, at 223, trainee 1's kind-7 bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/card_table.h"
#include "game/trainee_window.h"
#include "game/training_names.h"
#include "game/training_scene.h"
#include "game/training_select_scene.h"
#include "platform/wintypes.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

// The three stats of one trainee; Put stores trainee 2's at 202, 207 and 212.
struct Stats {
    int s1, s2, s3;
};

void Put(CGameState& s, int t, Stats st) {
    s.SetValue(200 + t, st.s1);
    s.SetValue(205 + t, st.s2);
    s.SetValue(210 + t, st.s3);
}

}  // namespace

TEST(TrainingRules, KindAvailabilityFollowsTheStatThresholds) {
    struct Case {
        int kind;
        Stats stats;
        bool available;
    };
    // Each case sits on or just under a bar. In these cases a kind opens through the first and
    // third stats or through the first and second: kind 1 with 20 and 30 or with 25 and 20, while
    // 29 or 24 fails. Kind 0 needs nothing; kinds 9 and -1 are outside the range and never open.
    constexpr Case kCases[] = {
        {0, {0, 0, 0}, true},     {1, {20, 0, 30}, true},    {1, {20, 0, 29}, false}, {1, {25, 20, 0}, true},
        {1, {24, 20, 0}, false},  {2, {40, 0, 40}, true},    {2, {45, 39, 0}, false}, {3, {55, 50, 0}, true},
        {4, {60, 0, 60}, true},   {4, {64, 60, 59}, false},  {5, {75, 70, 0}, true},  {5, {70, 0, 69}, false},
        {6, {80, 0, 80}, true},   {6, {80, 99, 79}, false},  {7, {85, 80, 0}, true},  {7, {85, 79, 99}, false},
        {9, {99, 99, 99}, false}, {-1, {99, 99, 99}, false},
    };
    for (const Case& c : kCases) {
        CGameState s;
        // Day 40 is past the cap that trainee 1 has through day 25, though these cases use trainee
        // 2 anyway.
        s.SetValue(220, 40);
        Put(s, 2, c.stats);
        EXPECT_EQ(IsTrainingKindAvailable(s, 2, c.kind), c.available)
            << "kind " << c.kind << " stats " << c.stats.s1 << "," << c.stats.s2 << "," << c.stats.s3;
    }
}

TEST(TrainingRules, TraineeOnesFirstStatIsCappedUntilDay25IsOver) {
    CGameState s;
    Put(s, 1, {85, 80, 85});
    Put(s, 3, {85, 80, 85});
    // On day 25 trainee 1's first stat of 85 is capped, closing kinds 6 and 7; trainee 3 with the
    // same stats is unaffected.
    s.SetValue(220, 25);
    EXPECT_FALSE(IsTrainingKindAvailable(s, 1, 6));
    EXPECT_FALSE(IsTrainingKindAvailable(s, 1, 7));
    EXPECT_TRUE(IsTrainingKindAvailable(s, 1, 5));  // 79 still passes kind 5
    EXPECT_TRUE(IsTrainingKindAvailable(s, 3, 6));  // nobody else is capped
    // From day 26 the cap is gone and both kinds open.
    s.SetValue(220, 26);
    EXPECT_TRUE(IsTrainingKindAvailable(s, 1, 6));
    EXPECT_TRUE(IsTrainingKindAvailable(s, 1, 7));
    // The bar closes kind 7 even after the cap has lifted.
    s.SetValue(223, 1);  // trainee 1's kind-7 bar
    EXPECT_FALSE(IsTrainingKindAvailable(s, 1, 7));
}

TEST(TrainingRules, KindEightNeedsThePartnersStatsToo) {
    CGameState s;
    s.SetValue(220, 30);
    // Kind 8 checks the trainee and the partner: trainee 3 needs a first stat of 95 with a second
    // of 90, and 94 fails.
    Put(s, 0, {90, 0, 90});
    // Trainee 0's partner is trainee 3.
    Put(s, 3, {95, 90, 0});
    EXPECT_TRUE(IsTrainingKindAvailable(s, 0, 8));
    Put(s, 3, {94, 90, 0});
    EXPECT_FALSE(IsTrainingKindAvailable(s, 0, 8));
    // Trainee 2's partner is trainee 1, whose first stat is capped early on.
    Put(s, 2, {90, 0, 90});
    // The partner's own stats pass on day 30, but back on day 25 its capped first stat closes kind
    // 8 for trainee 2, whose stats did not change.
    Put(s, 1, {99, 99, 0});
    EXPECT_TRUE(IsTrainingKindAvailable(s, 2, 8));
    s.SetValue(220, 25);
    EXPECT_FALSE(IsTrainingKindAvailable(s, 2, 8));
}

TEST(TrainingRules, VariantIsAskedSetOrDefaulted) {
    struct Case {
        int kind, s1, s2, s3, variant;
    };
    // The result is 0 or 1 for a variant set without a question, -1 to ask, or kVariantKept. For
    // kind 0, first and third stats of 10 and 10 ask, and a first stat of 9 gives the first
    // variant; for kind 5, a second stat of 69 gives the first.
    constexpr Case kCases[] = {
        {3, 55, 50, 40, 1},   // past the second pair only: the second variant without a question
        {3, 55, 50, 50, -1},  // both: ask
        {3, 54, 50, 99, 0},   // short of the second pair: the first variant
        {0, 10, 0, 10, -1},  {0, 9, 0, 10, 0},   {1, 25, 20, 30, -1}, {1, 25, 20, 29, 1}, {5, 75, 70, 70, -1},
        {5, 75, 69, 70, 0},
        // No question, and the variant stays as it is.
        {6, 99, 99, 99, kVariantKept}, {7, 99, 99, 99, kVariantKept}, {8, 0, 0, 0, kVariantKept},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TrainingVariantFor(c.kind, c.s1, c.s2, c.s3), c.variant) << "kind " << c.kind;
}

TEST(TrainingRules, TheOfferGathersKindsVariantsAndTheFocusLock) {
    CGameState s;
    s.SetValue(220, 30);
    // Trainee 0 reaches kind 3's second variant without a question, trainee 1 with all stats 0
    // only has kind 0 with its first variant, and trainee 2 is asked. The offer stores these as
    // kVariantSetSecond, kVariantSetFirst and kVariantAsked, indexed by trainee and kind.
    Put(s, 0, {55, 50, 40});
    Put(s, 2, {10, 0, 10});
    const STrainingOffer morning = TrainingOfferFor(s);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(morning.kinds[0][k], IsTrainingKindAvailable(s, 0, k)) << k;
        EXPECT_EQ(morning.kinds[1][k], k == 0) << k;
    }
    EXPECT_EQ(morning.variants[0][3], kVariantSetSecond);
    EXPECT_EQ(morning.variants[1][0], kVariantSetFirst);
    EXPECT_EQ(morning.variants[2][0], kVariantAsked);
    EXPECT_EQ(morning.variants[3][6], kVariantKept);
    struct Case {
        int half, morningFocus, locked;
    };
    // In half 0 nobody is locked. In half 1 the morning's focus trainee, if it is 0 to 3, cannot
    // be focused again; 4 or -1 locks nobody. focus[t] is true for every trainee but the locked
    // one.
    constexpr Case kCases[] = {{0, 1, -1}, {1, 1, 1}, {1, 3, 3}, {1, 4, -1}, {1, -1, -1}};
    for (const Case& c : kCases) {
        s.SetValue(221, c.half);
        s.SetValue(158, c.morningFocus);
        const STrainingOffer offer = TrainingOfferFor(s);
        for (int t = 0; t < 4; ++t) EXPECT_EQ(offer.focus[t], t != c.locked) << c.half << " " << c.morningFocus;
    }
}

TEST(TrainingRules, StatsShowAsThreeDigitsClamped) {
    struct Case {
        int value, d0, d1, d2;
    };
    // Hundreds, tens and units, with the value clamped to 0..999 first: 1000 shows 999 and -3
    // shows 000.
    constexpr Case kCases[] = {{7, 0, 0, 7}, {85, 0, 8, 5}, {999, 9, 9, 9}, {1000, 9, 9, 9}, {-3, 0, 0, 0}};
    for (const Case& c : kCases) {
        int d[3];
        CCardTable::StatDigits(c.value, d);
        EXPECT_EQ(d[0], c.d0) << c.value;
        EXPECT_EQ(d[1], c.d1) << c.value;
        EXPECT_EQ(d[2], c.d2) << c.value;
    }
}

TEST(TrainingRules, CardTableEndsOnTheLastCardAskedFor) {
    CCardTable table;
    // Asking for a card from rest starts the first half of the turn.
    table.SetCard(1);
    EXPECT_EQ(table.GetFlipState(), CCardTable::kFirstHalf);
    table.Update();
    // During the first half a new request only replaces the target, so the turn ends on 3, the
    // last card asked for.
    table.SetCard(2);  // first half: only the request changes
    table.SetCard(3);
    for (int i = 0; i < 20 && !table.IsIdle(); ++i) table.Update();
    EXPECT_TRUE(table.IsIdle());
    EXPECT_EQ(table.GetShownCard(), 3);

    table.SetCard(1);
    for (int i = 0; i < 5 && table.GetFlipState() != CCardTable::kSecondHalf; ++i) table.Update();
    ASSERT_EQ(table.GetFlipState(), CCardTable::kSecondHalf);
    EXPECT_EQ(table.GetShownCard(), 1);
    // During the second half a new card switches to a fast finishing turn; a further request
    // during it still ends on the last card, 2.
    table.SetCard(4);  // second half: a fast turn to the new card
    EXPECT_EQ(table.GetFlipState(), CCardTable::kFastEnd);
    table.SetCard(2);
    for (int i = 0; i < 30 && !table.IsIdle(); ++i) table.Update();
    EXPECT_TRUE(table.IsIdle());
    EXPECT_EQ(table.GetShownCard(), 2);
    table.SetCard(2);  // idle on the shown card: nothing
    EXPECT_TRUE(table.IsIdle());
    // An unknown card and the card already shown are both ignored at rest.
    table.SetCard(6);  // no such card
    EXPECT_TRUE(table.IsIdle());
}

TEST(TrainingRules, FastFrameRateFollowsEachScenesButtons) {
    // Button states as passed in: 0 up, 1 down, 3 held. Only held counts as fast.
    constexpr int up = 0, down = 1, held = 3;
    struct Case {
        int kind, left, right, ctrl;
        bool moving, fast;
    };
    // Kind 7 runs fast with any of the three held. Kind 8 counts a held left button only while
    // moving, but a held right button always. Kind 9 answers only to ctrl. Kind 10 never runs
    // fast.
    constexpr Case kCases[] = {
        {7, held, up, up, false, true},       {7, up, held, up, false, true},  {7, up, up, held, false, true},
        {7, down, up, up, false, false},      {8, held, up, up, false, false}, {8, held, up, up, true, true},
        {8, up, held, up, false, true},       {9, held, up, up, false, false}, {9, up, up, held, false, true},
        {10, held, held, held, false, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(IsTrainingFastHold(c.kind, c.left, c.right, c.ctrl, c.moving), c.fast) << "type " << c.kind;
}

TEST(TrainingRules, TheSampleGameHasEveryTrainingFile) {
    namespace fs = std::filesystem;
    CTempFolder folder;
    // WriteTrainingFiles must succeed before any file is looked for.
    ASSERT_TRUE(demo::WriteTrainingFiles(folder.GetPath()));
    std::vector<std::string> names;
    using namespace training;
    for (const char* n : kTraineeButtons) names.push_back(n);
    for (const char* n : kKindButtons) names.push_back(n);
    for (const char* n : kKindIcons) names.push_back(n);
    for (const char* n : kVariantIcons) names.push_back(n);
    for (const char* n : kCards) names.push_back(n);
    for (const char* n : kRowLabels) names.push_back(n);
    for (const char* n : kDigits) names.push_back(n);
    for (const char* n : kKindImages) names.push_back(n);
    for (const char* n : kNameImages) names.push_back(n);
    for (const char* n : kCommentImages) names.push_back(n);
    for (const TraineeWindow& w : kWindows) {
        names.insert(names.end(), {w.frame, w.background, w.secondFrame});
        for (int number = 1; number <= 4; ++number)
            names.push_back(TraineeAnimationName(static_cast<int>(&w - kWindows), number));
    }
    names.insert(names.end(),
                 {kSelectBackground, kSelectHeader,  kConfirmPanel,     kConfirmYes, kConfirmNo,     kFocusMarker,
                  kQuestionPanel,    kQuestionFirst, kQuestionSecond,   kMarkSet,    kMarkClear,     kStartBanner,
                  kEndBanner,        kMorningLabel,  kAfternoonLabel,   kStatusHop,  kStatusBreathe, kVisitedMark,
                  kNoneButton,       kSweepSound,    kSummaryBackground});
    // Names in the tables use backslashes and are turned to forward slashes before being checked
    // as regular files.
    for (std::string name : names) {
        std::replace(name.begin(), name.end(), '\\', '/');
        EXPECT_TRUE(fs::is_regular_file(fs::path(folder.GetPath()) / name)) << name;
    }
    // Window 2, number 3 names "obj\\i_03\\i_03.txt"; index 4 lies past the windows that have
    // animations and gives an empty name.
    EXPECT_EQ(TraineeAnimationName(2, 3), "obj\\i_03\\i_03.txt");
    EXPECT_EQ(TraineeAnimationName(4, 1), "");
}
