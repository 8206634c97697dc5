/*
 * Runs the story's day loop as a numbered step machine read through GetStep, with sub-steps and
 * phases for steps that last several frames. Step runs steps back to back, up to 64 per call, as
 * long as each returns true. It stops when a step returns false, which usually happens after it
 * starts a transition or requests a scene, or once control has been handed over. Steps 3 to 34
 * make one day: the day count, the start table, a morning training block (6 to 14), the midday
 * table, an afternoon block (17 to 25), the evening heroine route and the evening table. The loop
 * goes back to step 3 until day 30 is done. Then come the final day, the ending from ChooseEnding,
 * an optional bonus screen, and completion, which counts finished plays and returns to screen 1.
 */
#include "story/day_flow_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/game_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "story/day_flow_tables.h"

namespace {

constexpr int kMaxPasses = 64;
constexpr int kLastStep = 39;
constexpr int kLogoScreen = 1;
constexpr int kCompletionCount = 24;
constexpr int kCompletedThrice = 23;

// Zero-pads to three digits, so day 7 gives the folder and stem "day_007".
std::string Number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

SFlowContext DayContext(int day) {
    SFlowContext c;
    c.folder = "day_" + Number(day);
    c.stem = c.folder;
    return c;
}

}  // namespace

// A mask over the same two-bits-per-trainee layout that _EvaluateTraining builds. An unlisted kind
// gives 0, so no second version is new for it.
int CDayFlowController::EvaluationMask(int kind) {
    switch (kind) {
        case 0: case 4: case 5: return 0xAA;
        case 1: case 2: case 3: case 6: return 0xFF;
        case 8: return 0x33;
        default: return 0;
    }
}

// Each trainee has a block of 15 numbers. Kinds 0 to 5 take two each (plain, then variant) from 1
// to 12, and kinds 6 to 8 take 13 to 15. For example, trainee 2, kind 3, variant gives 30 + 1 + 6
// + 1 = 38, and trainee 1, kind 7 gives 15 + 13 + 1 = 29.
int CDayFlowController::TrainingEventNumber(int trainee, int kind, bool variant) {
    if (trainee < 0 || trainee >= kTrainees || kind < 0 || kind > 8) return -1;
    if (kind <= 5) return 15 * trainee + 1 + 2 * kind + (variant ? 1 : 0);
    return 15 * trainee + 13 + (kind - 6);
}

void CDayFlowController::Step() {
    m_HandedOver = false;
    // The cap stops a chain of steps that keep returning true from running without end in one
    // frame.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const int step = GetStep();
        // m_HandedOver is set by _Complete after it has requested the logo screen and reset the
        // game state, so nothing more may run.
        if (!_RunStep(step) || m_HandedOver) return;
    }
}

bool CDayFlowController::_RunTable(FlowProgram program, const SFlowContext& context) {
    const int step = GetStep();
    RunFlowProgram(*this, program, context);
    // The table has finished its part only when the program moved the step. Otherwise the step is
    // run again on a later frame.
    return GetStep() != step;
}

void CDayFlowController::_FadeToBlack(int effect, int frames) {
    StartTransition(effect, frames);
    PaintTargetBlack();
}

bool CDayFlowController::_Wait() {
    // Holds the step until the transition ends, then moves on and lets Step continue in the same
    // call.
    if (IsTransitionRunning()) return false;
    NextStep();
    return true;
}

bool CDayFlowController::_RunStep(int step) {
    CFlowValues& v = m_Values;
    switch (step) {
        case 0:
            ClearTextHistory();
            NextStep();
            return true;
        case 1:
            return _RunTable(PrologueProgram(), DayContext(0));
        case 2:
            switch (GetSubStep()) {
                case 0:
                    // Halts channels 0 to 30 before the movie scene is requested.
                    if (CGameApp* game = _Game())
                        if (CSoundManager* sound = game->GetSoundManager())
                            for (int n = 0; n <= 30; ++n) sound->HaltChannel(n);
                    RequestGameScene(kGameSceneMovie);
                    StartTransition(2, 20);
                    NextSubStep();
                    return false;
                case 1:
                    _FadeToBlack(2, 20);
                    NextSubStep();
                    return false;
                case 2:
                    return _Wait();
                default:
                    return false;
            }
        case 3:
            v.AddWrapped(kDay, 1);
            // Each new day starts at half-day 0, which later steps read to choose morning or
            // afternoon targets.
            v.Set(kHalfDay, 0);
            NextStep();
            return true;
        case 4:
            ClearTextHistory();
            RequestGameScene(kGameSceneDayCount);
            StartTransition(2, 20);
            ResetAdventureScene();
            NextStep();
            return false;
        case 5:
            return _RunTable(DayProgram(EDayTable::kStart, v.Get(kDay)), DayContext(v.Get(kDay)));
        case 6:
        case 17:
            return _TrainingSelection();
        case 7:
        case 18: {
            const int focus = v.Get(kFocusHeroine);
            // Counts how often each trainee was the focus. ChooseEnding reads these counts in its
            // second tie-break.
            if (focus >= 0 && focus < kTrainees) v.AddWrapped(kFocusCount + focus, 1);
            _EvaluateTraining();
            NextStep();
            // Falls through so the training scene is requested in the same pass, after the
            // evaluation has written its flags.
            [[fallthrough]];
        }
        case 8:
        case 19:
            RequestGameScene(kGameSceneTraining);
            StartTransition(38, 40);
            ResetAdventureScene();
            NextStep();
            return false;
        case 9:
        case 20:
            RequestGameScene(kGameSceneTraining + 1);
            StartTransition(38, 40);
            ResetAdventureScene();
            NextStep();
            return false;
        case 10:
        case 21:
            // Trainee 4 stands for no trainee. The route and the marking are skipped, and flow
            // goes to the results step of the current half: 13 in the morning, 24 in the
            // afternoon.
            if (v.Get(kCurrentTrainee) == 4) GoToStep(v.Get(kHalfDay) != 0 ? 24 : 13);
            else NextStep();
            return true;
        case 11:
        case 22:
            return _TrainingRoute();
        case 12:
        case 23:
            return _MarkTrainingEvent();
        case 13:
        case 24:
            _ApplyTrainingResults();
            // The focus heroine gets 3 affection for each training block.
            AddAffection(v.Get(kFocusHeroine), 3);
            NextStep();
            [[fallthrough]];
        case 14:
        case 25:
            RequestGameScene(kGameSceneTraining + 2);
            StartTransition(38, 40);
            NextStep();
            return false;
        case 15:
            NextHalfDay();
            NextStep();
            return true;
        case 16:
            return _RunTable(DayProgram(EDayTable::kMidday, v.Get(kDay)), DayContext(v.Get(kDay)));
        case 26:
            NextStep();
            return true;
        case 27:
            return _RunTable(DayProgram(EDayTable::kAfternoon, v.Get(kDay)), DayContext(v.Get(kDay)));
        case 28:
            // Fills the five summary slots with 2 to 6 in order.
            for (int i = 0; i < 5; ++i) v.Set(kSummarySlots + i, 2 + i);
            NextStep();
            return true;
        case 29:
            switch (GetPhase()) {
                case 0:
                    RequestGameScene(kGameSceneTrainingLast);
                    StartTransition(2, 20);
                    NextPhase();
                    return false;
                case 1:
                    _FadeToBlack(2, 30);
                    ResetAdventureScene();
                    NextPhase();
                    return false;
                case 2:
                    return _Wait();
                default:
                    return false;
            }
        case 30:
            return _HeroineRoute();
        case 31: {
            const int h = v.Get(kEveningHeroine);
            if (h >= 0 && h < kHeroines) v.AddWrapped(kEveningCount + h, 1);
            AddAffection(h, 5);
            NextStep();
            // Two advances skip step 32 and go straight to the evening table.
            NextStep();
            return true;
        }
        case 32:
            NextStep();
            return true;
        case 33:
            return _RunTable(DayProgram(EDayTable::kEvening, v.Get(kDay)), DayContext(v.Get(kDay)));
        case 34:
            // Before day 30, flow goes back to step 3, which adds the next day. At day 30 the day
            // becomes 31 here for the final-day table.
            if (v.Get(kDay) < 30) {
                GoToStep(3);
            } else {
                NextStep();
                v.AddWrapped(kDay, 1);
            }
            return true;
        case 35: {
            SFlowContext c;
            c.folder = "end";
            c.stem = "day_031";
            c.effect = 0;
            return _RunTable(Day31Program(), c);
        }
        case 36:
            ResetAdventureScene();
            RequestGameScene(kGameSceneCharacterRoom);
            StartTransition(2, 30);
            NextStep();
            return false;
        case 37:
            return _Ending();
        case 38:
            switch (GetPhase()) {
                case 0:
                    RequestGameScene(kGameSceneBonus);
                    StartTransition(2, 20);
                    NextPhase();
                    return false;
                case 1:
                    _FadeToBlack(2, 30);
                    NextPhase();
                    return false;
                case 2:
                    return _Wait();
                default:
                    return false;
            }
        case kLastStep:
            _Complete();
            return false;
        default:
            return false;
    }
}

bool CDayFlowController::_TrainingSelection() {
    CFlowValues& v = m_Values;
    switch (GetPhase()) {
        case 0:
            // Stored before the selection screen can change the focus.
            v.Set(kPreviousFocus, v.Get(kFocusHeroine));
            NextPhase();
            [[fallthrough]];
        case 1:
            RequestGameScene(kGameSceneTrainingSelect);
            StartTransition(2, 20);
            // Every trainee's done flag is cleared when the selection opens. _MarkTrainingEvent
            // waits for all of them to be set again.
            for (int t = 0; t < kTrainees; ++t) v.Set(kEventDone + t, 0);
            NextPhase();
            return false;
        case 2:
            _FadeToBlack(2, 15);
            NextPhase();
            return false;
        case 3:
            return _Wait();
        default:
            return false;
    }
}

void CDayFlowController::_EvaluateTraining() {
    CFlowValues& v = m_Values;
    for (int t = 0; t < kTrainees; ++t) {
        const int k = v.Get(kTrainingKind + t);
        if (k < 0 || k > 8) continue;
        const bool variant = _VariantOf(k, v.Get(kTrainingVariant + t));
        // Two bits per trainee: the low bit is the plain event and the high bit the variant. For
        // example, trainee 2 with the variant gives 1 << 5 = 32.
        const std::uint32_t bit = 1u << (2 * t + (variant ? 1 : 0));
        v.Set(kFirstTime + t, (static_cast<std::uint32_t>(v.Get(kSeenBits + k)) & bit) == 0 ? 1 : 0);
        int second = 0;
        // The second version is new only if the trainee has flag A, the kind's mask allows the
        // bit, and the second-seen value lacks it.
        if (HasHeroineFlagA(t) && (static_cast<std::uint32_t>(EvaluationMask(k)) & bit) != 0)
            second = (static_cast<std::uint32_t>(v.Get(kSecondSeenBits + k)) & bit) == 0 ? 1 : 0;
        v.Set(kNewSecondVersion + t, second);
    }
}

bool CDayFlowController::_MarkTrainingEvent() {
    CFlowValues& v = m_Values;
    const int t = v.Get(kCurrentTrainee);
    if (t < 0 || t >= kTrainees) {
        // No trainee to mark (4 = none, or a value from a damaged save): the
        // block ends as it does when every event was shown.
        ResetAdventureScene();
        NextStep();
        return true;
    }
    const int k = v.Get(kTrainingKind + t);
    if (k >= 0 && k <= 8) {
        const bool variant = _VariantOf(k, v.Get(kTrainingVariant + t));
        const std::uint32_t bit = 1u << (2 * t + (variant ? 1 : 0));
        v.OrBits(kSeenBits + k, bit);
        if (HasHeroineFlagA(t)) v.OrBits(kSecondSeenBits + k, bit);
        if (CGameApp* game = _Game()) game->MarkViewed("kensyu" + std::to_string(TrainingEventNumber(t, k, variant)));
    }
    bool all = true;
    // The block ends only when every trainee's done flag is set. Otherwise flow goes back to the
    // scene step of the current half so the next trainee can be chosen.
    for (int i = 0; i < kTrainees; ++i)
        if (v.Get(kEventDone + i) == 0) all = false;
    if (all) {
        ResetAdventureScene();
        NextStep();
    } else {
        GoToStep(v.Get(kHalfDay) != 0 ? 20 : 9);
    }
    return true;
}

void CDayFlowController::_ApplyTrainingResults() {
    CFlowValues& v = m_Values;
    for (int t = 0; t < kTrainees; ++t) {
        const int k = v.Get(kTrainingKind + t);
        // Kinds 0 to 5 raise rating A for the variant and rating B otherwise. Kind 6 raises B.
        // Kind 7 raises A and sets a mark. Kind 8 raises B for this trainee and A for trainee (t +
        // 3) % kTrainees.
        if (k >= 0 && k <= 5) {
            if (v.Get(kTrainingVariant + t) != 0) AddRatingA(t, 5);
            else AddRatingB(t, 5);
        } else if (k == 6) {
            AddRatingB(t, 5);
        } else if (k == 7) {
            AddRatingA(t, 5);
            v.Set(kKindSevenMark + t, 1);
        } else if (k == 8) {
            AddRatingB(t, 5);
            AddRatingA((t + 3) % kTrainees, 5);
        }
    }
}

bool CDayFlowController::_TrainingRoute() {
    CFlowValues& v = m_Values;
    const int t = v.Get(kCurrentTrainee);
    // Trainee 4 is accepted here and handled below.
    if (t < 0 || t > 4) return false;
    // The transition starts only on the first visit. Later frames reach this with sub-step 1.
    if (GetSubStep() == 0) {
        StartTransition(38, 40);
        GoToSubStep(1);
    }
    // With no trainee chosen, the step moves on without a script.
    if (t == 4) {
        NextStep();
        return false;
    }
    const int k = v.Get(kTrainingKind + t);
    const int episode = TrainingEpisode(k, v.Get(kTrainingVariant + t));
    if (episode < 0) return false;
    SFlowContext c;
    // Trainee numbers start at 1 in the folder. For example, trainee 0 and episode 5 give "pr1"
    // and "pr1_005".
    c.folder = "pr" + std::to_string(t + 1);
    c.stem = c.folder + "_" + Number(episode);
    c.heroine = t;
    c.effect = 38;
    c.frames = 40;
    return _RunTable(TrainingProgram(t, episode, HasHeroineFlagA(t), HasHeroineFlagA(1)), c);
}

bool CDayFlowController::_SisterEventDue() {
    const CFlowValues& v = m_Values;
    const int level1 = GetAffectionLevel(1);
    // Requires day above 24, heroine 2 at affection level 5, heroine 1 at level 3 or 4, rating B
    // below rating A for heroines 1 and 2, and no special ending yet.
    return v.Get(kDay) > 24 && GetAffectionLevel(2) == 5 && (level1 == 3 || level1 == 4) &&
           GetRatingB(1) < GetRatingA(1) && GetRatingB(2) < GetRatingA(2) && v.Get(kSpecialEnding) == 0;
}

bool CDayFlowController::_HeroineRoute() {
    CFlowValues& v = m_Values;
    const int d = v.Get(kEveningHeroine);
    if (d < 0 || d >= kHeroines) return false;
    const std::string stem = kHeroineStems[d];
    const int level = GetAffectionLevel(d);
    const bool hl = GetRatingB(d) < GetRatingA(d);
    SFlowContext c;
    c.folder = stem;
    c.heroine = d;
    if (d == 2 && _SisterEventDue()) {
        c.stem = "iho_sis";
        return _RunTable(SisterEventProgram(), c);
    }
    FlowProgram program;
    // The skip rule moves the stage on at most once per stage.
    for (int pass = 0; pass < 8 && program.empty(); ++pass) {
        const int stage = v.Get(kRouteStage + d);
        if (stage == 0) {
            if (level >= 2) {
                c.stem = stem + "_lv2";
                program = LevelSceneProgram(d);
            }
            break;
        }
        if (stage == 1 || stage == 3 || stage == 5 || stage == 7) {
            // Odd stages map to scene levels: 1 to 2, 3 to 3, 5 to 4, 7 to 5. The bit is 1 <<
            // (level - 1), so level 2 uses bit 2.
            const int sceneLevel = stage / 2 + 2;
            const std::uint32_t bit = 1u << (sceneLevel - 1);
            const std::uint32_t seen =
                static_cast<std::uint32_t>(v.Get(kSlSeen + d)) | static_cast<std::uint32_t>(v.Get(kHlSeen + d));
            // A scene already seen in either version is skipped once affection has passed its
            // level. Stage 7 is never skipped.
            if (stage != 7 && (seen & bit) != 0 && level > sceneLevel) {
                v.AddWrapped(kRouteStage + d, 1);
                continue;
            }
            // The version shown, and the value that records it, follow whether rating B is below
            // rating A.
            c.seenValue = hl ? kHlSeen : kSlSeen;
            if ((static_cast<std::uint32_t>(v.Get(c.seenValue + d)) & bit) == 0) {
                c.stem = stem + (hl ? "_hl" : "_sl") + std::to_string(sceneLevel);
                program = RouteSceneProgram(d, sceneLevel, hl);
            }
            break;
        }
        if (stage == 2 || stage == 4 || stage == 6) {
            // Even stages 2, 4 and 6 need affection levels 3, 4 and 5 for their level scene.
            if (level >= stage / 2 + 2) {
                c.stem = stem + "_lv" + std::to_string(stage / 2 + 2);
                program = LevelSceneProgram(0);
            }
            break;
        }
        break;
    }
    // With no route scene, the day's own script is used, for example "_d07" on day 7. A seenValue
    // of -1 marks it as not recorded.
    if (program.empty()) {
        const int day = v.Get(kDay);
        if (day < 1 || day > 30) return false;
        char daily[16];
        std::snprintf(daily, sizeof daily, "_d%02d", day);
        c.stem = stem + daily;
        c.seenValue = -1;
        program = SingleScriptProgram();
    }
    return _RunTable(program, c);
}

int CDayFlowController::ChooseEnding() {
    CFlowValues& v = m_Values;
    // The all-heroines ending (15) comes first, and 16 is used when no heroine reached level 5.
    if (v.Get(kAllHeroinesEnding) != 0) return 15;
    bool anyTop = false;
    for (int h = 0; h < kHeroines; ++h)
        if (GetAffectionLevel(h) == 5) anyTop = true;
    if (!anyTop) return 16;
    int best = 0;
    // Keeps the first heroine with the highest affection, so a tie goes to the lower index before
    // the tie-breaks.
    for (int h = 1; h < kHeroines; ++h)
        if (GetAffection(h) > GetAffection(best)) best = h;
    bool tied[kHeroines] = {};
    int tiedCount = 0;
    for (int h = 0; h < kHeroines; ++h)
        if (GetAffection(h) == GetAffection(best)) {
            tied[h] = true;
            ++tiedCount;
        }
    int winner = best;
    // Example: heroines 1 and 3 are tied with evening counts 2 and 2. Round one picks candidate 1
    // and leaves heroine 3 tied, so round two compares focus counts. If those are 1 and 4, heroine
    // 1 drops out and heroine 3 wins. If both rounds still tie, the candidate found last stands.
    if (tiedCount > 1) {
        // Tie-breaks: evening counts, then focus counts (heroine 4 reads the
        // value after the four focus counts). The candidate starts at
        // heroine 0 whether or not she is tied.
        const int bases[2] = {kEveningCount, kFocusCount};
        for (int round = 0; round < 2; ++round) {
            const int base = bases[round];
            int candidate = 0;
            int top = tied[0] && v.Get(base) > 0 ? v.Get(base) : 0;
            for (int h = 1; h < kHeroines; ++h)
                if (tied[h] && v.Get(base + h) > top) {
                    candidate = h;
                    top = v.Get(base + h);
                }
            int others = 0;
            for (int h = 0; h < kHeroines; ++h) {
                if (tied[h] && v.Get(base + h) != top) tied[h] = false;
                if (tied[h] && h != candidate) ++others;
            }
            winner = candidate;
            if (others == 0) break;
        }
    }
    if (winner == 2 && v.Get(kSpecialEnding) != 0) return 9;
    if (winner == 4) return MostTraineesLeanA() ? 14 : 13;
    static constexpr int kEndings[4][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {10, 11, 12}};
    const int a = GetRatingAValue(winner), b = GetRatingBValue(winner);
    // Fifteen or more route events pick the heroine's third ending, whatever her ratings.
    if (v.Get(kRouteEvents + winner) >= 15) return kEndings[winner][2];
    // Rating A below B, or equal ratings with no variant, gives the first ending. Otherwise the
    // second.
    if (a < b || (a == b && v.Get(kTrainingVariant + winner) == 0)) return kEndings[winner][0];
    return kEndings[winner][1];
}

bool CDayFlowController::_Ending() {
    if (GetSubStep() == 0) {
        StartTransition(2, 30);
        GoToSubStep(1);
    }
    SFlowContext c;
    c.folder = "end";
    c.stem = "day_032";
    switch (GetSubStep()) {
        case 1: {
            const int ending = ChooseEnding();
            PlayScript(FlowScriptPath(c, ending));
            // Heroine 2's alternative ending goes on to the bonus screen.
            if (ending == 9) NextStep();
            return false;
        }
        case 2:
            NextStep();
            return true;
        default:
            return false;
    }
}

void CDayFlowController::_Complete() {
    CGameApp* game = _Game();
    if (CSystemConfig* config = game ? game->GetSystemConfig() : nullptr) {
        // The count is built in 64 bits and capped at 255 before storing, so adding one never
        // overflows the saved 32-bit value.
        const std::int64_t count = static_cast<std::int64_t>(config->GetSaved(kCompletionCount)) + 1;
        config->SetSaved(kCompletionCount, static_cast<std::int32_t>(std::min<std::int64_t>(count, 255)));
        // Once three plays are complete, the completed-thrice value is set and stays set.
        if (config->GetSaved(kCompletionCount) >= 3) config->SetSaved(kCompletedThrice, 1);
    }
    if (CGameState* state = m_Values.GetState()) state->Reset();
    m_HandedOver = true;
    CSceneSwitcher* switcher = game ? game->GetSceneSwitcher() : nullptr;
    if (switcher) {
        switcher->ClearReturnStack();
        switcher->RequestScene(kLogoScreen);
    }
    // Runs even without a config or a switcher, so the closing transition always starts.
    StartTransition(2, 30);
}
