/*
 * Replays one story scene chosen by the route and scene values, making one decision per visit to
 * Update according to the current sub-step: play a script, offer a choice, read an answer or jump.
 * Route 0 seeds the training state from the scene number. Route 1 plays prologue scenes from the
 * tables below or seeds a heroine event, and route 3 plays an ending script. Heroine and training
 * events are built as instruction programmes and run one instruction per visit. FinishReplay fades
 * out and starts a transition; once the transition ends, Update hands control back to the page
 * once.
 */
#include "story/replay_flow_controller.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "engine/game_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "graphics/scene_switcher.h"

namespace {

constexpr int kRoute = 181;
constexpr int kScene = 182;

// The two-choice prologue scenes: S0, P0, P1, A, B, S1, P2, P3, C, D, S2.
struct SPrologueScene {
    int scene;
    // Indexed by the letters of the comment above: 0, 5 and 10 are the shared scripts, 1-2 and 6-7
    // are the picture pairs of the two choices, and 3-4 and 8-9 are each choice's two
    // alternatives.
    const char* names[11];
};

constexpr SPrologueScene kTwoChoiceScenes[] = {
    {0,
     {"scr\\day_000\\day_000_006.txt", "obj\\x_001_000.bmp", "obj\\x_001_001.bmp", "scr\\day_000\\day_000_007.txt",
      "scr\\day_000\\day_000_008.txt", "scr\\day_000\\day_000_009.txt", "obj\\x_001_002.bmp", "obj\\x_001_003.bmp",
      "scr\\day_000\\day_000_010.txt", "scr\\day_000\\day_000_011.txt", "scr\\day_000\\day_000_012.txt"}},
    {1,
     {"scr\\day_000\\day_000_017.txt", "obj\\x_001_004.bmp", "obj\\x_001_005.bmp", "scr\\day_000\\day_000_018.txt",
      "scr\\day_000\\day_000_019.txt", "scr\\day_000\\day_000_020.txt", "obj\\x_001_006.bmp", "obj\\x_001_007.bmp",
      "scr\\day_000\\day_000_021.txt", "scr\\day_000\\day_000_022.txt", "scr\\day_000\\day_000_023.txt"}},
    {3,
     {"scr\\day_000\\day_000_027.txt", "obj\\x_001_008.bmp", "obj\\x_001_009.bmp", "scr\\day_000\\day_000_028.txt",
      "scr\\day_000\\day_000_029.txt", "scr\\day_000\\day_000_030.txt", "obj\\x_001_010.bmp", "obj\\x_001_011.bmp",
      "scr\\day_000\\day_000_031.txt", "scr\\day_000\\day_000_032.txt", "scr\\day_000\\day_000_033.txt"}},
    {6,
     {"scr\\day_000\\day_000_036.txt", "obj\\x_001_012.bmp", "obj\\x_001_013.bmp", "scr\\day_000\\day_000_037.txt",
      "scr\\day_000\\day_000_038.txt", "scr\\day_000\\day_000_039.txt", "obj\\x_001_014.bmp", "obj\\x_001_015.bmp",
      "scr\\day_000\\day_000_040.txt", "scr\\day_000\\day_000_041.txt", "scr\\day_000\\day_000_042.txt"}},
};

struct SOneScriptScene {
    int scene;
    const char* script;
};

// Prologue scenes with one script and no choice; each of scenes 0 to 8 appears in exactly one of
// the two tables.
constexpr SOneScriptScene kOneScriptScenes[] = {
    {2, "scr\\day_020\\day_020_003.txt"}, {4, "scr\\day_000\\day_000_013.txt"}, {5, "scr\\day_020\\day_020_001.txt"},
    {7, "scr\\day_000\\day_000_003.txt"}, {8, "scr\\day_004\\day_004_002.txt"},
};

// Route 1, scenes 9 to 47: heroine, stage and branch ('s' sl, 'h' hl).
struct SHeroineScene {
    int heroine;
    int stage;
    char branch;
};

// Indexed by scene minus kFirstHeroineScene. Example: scene 12 is entry 3, heroine 0 at stage 3 on
// the 'h' branch.
constexpr SHeroineScene kHeroineScenes[] = {
    {0, 1, 's'}, {0, 1, 'h'}, {0, 3, 's'}, {0, 3, 'h'}, {0, 5, 's'},  {0, 5, 'h'}, {0, 7, 's'}, {0, 7, 'h'},  // 9-16
    {1, 1, 's'}, {1, 1, 'h'}, {1, 3, 's'}, {1, 3, 'h'}, {1, 5, 's'},  {1, 5, 'h'}, {1, 7, 's'}, {1, 7, 'h'},  // 17-24
    {2, 1, 's'}, {2, 1, 'h'}, {2, 3, 's'}, {2, 3, 'h'}, {2, 5, 's'},  {2, 5, 'h'}, {2, 7, 's'}, {2, 7, 'h'},  // 25-32
    {2, 99, 's'},                                                                                              // 33
    {3, 1, 's'}, {3, 1, 'h'}, {3, 3, 's'}, {3, 3, 'h'}, {3, 5, 's'},  {3, 5, 'h'}, {3, 7, 's'}, {3, 7, 'h'},  // 34-41
    {4, 3, 's'}, {4, 3, 'h'}, {4, 5, 's'}, {4, 5, 'h'}, {4, 7, 's'},  {4, 7, 'h'},                             // 42-47
};
constexpr int kFirstHeroineScene = 9;
// Compilation fails if an entry is added or dropped, because _HeroineScene indexes this table for
// every scene from 9 to 47.
static_assert(std::size(kHeroineScenes) == 47 - kFirstHeroineScene + 1);

}  // namespace

// ---- the scene ----

void CReplayFlowController::Start(CSurfaceBase* target) {
    // Both flags are reset before the base Start, so a reused controller can step, finish and
    // return again.
    m_Finishing = false;
    m_Returned = false;
    CFlowController::Start(target);
}

void CReplayFlowController::Update(CSurfaceBase*) {
    _Bind();
    if (!m_Finishing) {
        Step();
        return;
    }
    // While finishing, Step no longer runs. The controller waits for the transition started by
    // FinishReplay and then returns; m_Returned keeps later visits from returning again.
    if (_IsTransitionRunning() || m_Returned) return;
    ReturnFromReplay();
}

// ---- routes ----

void CReplayFlowController::Step() {
    // Route 1 splits at scene 9: below it come the prologue tables, from 9 on the heroine events.
    // Route 2 and any other route select nothing.
    const int scene = m_Values.Get(kScene);
    switch (m_Values.Get(kRoute)) {
        case 0:
            _Training(scene);
            return;
        case 1:
            if (scene >= 0 && scene < kFirstHeroineScene) {
                _Prologue(scene);
                return;
            }
            if (_HeroineScene(scene)) return;
            break;
        case 3:
            if (scene >= 0 && scene <= kLastEnding) {
                _Ending(scene);
                return;
            }
            break;
        default:
            break;
    }
    // Numbers that select nothing would leave an empty screen for good: go
    // back to the page instead, before anything is played.
    if (GetSubStep() == 0) ReturnFromReplay();
}

void CReplayFlowController::_Ending(int scene) {
    // Sub-step 0 plays the ending's script and sub-step 1 returns to the page; later sub-steps do
    // nothing.
    switch (GetSubStep()) {
        case 0: {
            _ClearChoiceConditions();
            char name[40];
            // Example: scene 7 names scr\end\day_032_007.txt. Step keeps the scene within 0 to
            // kLastEnding, so the name fits the 40-byte buffer.
            std::snprintf(name, sizeof name, "scr\\end\\day_032_%03d.txt", scene);
            PlayScriptKeepCounter(name);
            return;
        }
        case 1:
            ReturnFromReplay();
            return;
        default:
            return;
    }
}

void CReplayFlowController::_Prologue(int scene) {
    // Conditions are cleared on every visit, so the prologue choices are offered without
    // conditions.
    _ClearChoiceConditions();
    const int sub = GetSubStep();
    for (const SOneScriptScene& one : kOneScriptScenes) {
        // A scene in the one-script table plays its script at sub-step 0 and returns at sub-step
        // 1; any other sub-step does nothing.
        if (one.scene != scene) continue;
        if (sub == 0) PlayScriptKeepCounter(one.script);
        else if (sub == 1) ReturnFromReplay();
        return;
    }
    for (const SPrologueScene& two : kTwoChoiceScenes) {
        if (two.scene != scene) continue;
        const char* const* n = two.names;
        // Sub-steps 1 to 6 run the first choice and 7 to 13 the second: offer the pictures, read
        // the answer, play that alternative, then play the shared script.
        switch (sub) {
            case 0: PlayScriptKeepCounter(n[0]); return;
            case 1: PrologueChoice(n[1], n[2], n[3], n[4]); return;
            case 7: PrologueChoice(n[6], n[7], n[8], n[9]); return;
            case 2:
            case 8:
                AwaitChoiceShort();
                [[fallthrough]];
            case 3:
            case 9: {
                // base is read from the live sub-step, not from sub: it is 10 only when the
                // sub-step is 9, and 4 otherwise. Example: at sub-step 3 an answer of 1 moves to
                // 5, which plays B and jumps to 6. Any other answer leaves the sub-step unchanged,
                // so the next visit reads it again.
                const int base = GetSubStep() == 9 ? 10 : 4;
                const int choice = GetChoice();
                if (choice == 0 || choice == 1) GoToSubStep(base + choice);
                return;
            }
            // Both alternatives jump to the shared script, so A and B never play in the same
            // replay; the same holds for 10 and 11 below.
            case 4: PlayScriptKeepCounter(n[3]); GoToSubStep(6); return;
            case 5: PlayScriptKeepCounter(n[4]); GoToSubStep(6); return;
            case 6: PlayScriptKeepCounter(n[5]); return;
            case 10: PlayScriptKeepCounter(n[8]); GoToSubStep(12); return;
            case 11: PlayScriptKeepCounter(n[9]); GoToSubStep(12); return;
            case 12: PlayScriptKeepCounter(n[10]); return;
            case 13: ReturnFromReplay(); return;
            default: return;
        }
    }
}

bool CReplayFlowController::_HeroineScene(int scene) {
    if (scene < kFirstHeroineScene) return false;
    int heroine = 0, stage = 0;
    // Past the table, heroine and stage stay 0, so all the writes below target heroine 0.
    if (scene > 47) {
        // Past the table: the first heroine's stage-0 scene.
        _SetValue(kRatingB, 200);
        _SetValue(kRatingA, 0);
        _SetValue(kDay, 0);
    } else {
        const SHeroineScene& entry = kHeroineScenes[scene - kFirstHeroineScene];
        heroine = entry.heroine;
        stage = entry.stage;
        // 's' makes the B rating the higher of the two and 'h' the A rating, which is what later
        // decides the branch when the programme is built.
        if (entry.branch == 's') {
            _SetValue(kRatingB + heroine, 200);
            _SetValue(kRatingA + heroine, 0);
        } else {
            _SetValue(kRatingA + heroine, 200);
            _SetValue(kRatingB + heroine, 0);
        }
        _SetValue(kDay, 29);
    }
    // These writes happen on every visit, before HeroineSteps builds its programme from the state.
    _SetValue(kEveningHeroine, heroine);
    _SetValue(kRouteStage + heroine, stage);
    HeroineSteps();
    // Returns true for every scene from 9 up, so on route 1 Step's fallback only handles negative
    // scenes.
    return true;
}

void CReplayFlowController::_Training(int scene) {
    // Only trainees 0 to 3 have events: check before anything is written.
    if (scene < 0 || scene > kLastTrainingScene) {
        if (GetSubStep() == 0) ReturnFromReplay();
        return;
    }
    // Each trainee has fifteen scenes. For r from 0 to 11 the kind is r / 2 and the variant r % 2;
    // r values 12, 13 and 14 give kinds 6, 7 and 8 with variants 0, 1 and 0. Example: scene 43 is
    // trainee 2 with r 13, so kind 7 and variant 1.
    const int t = scene / 15;
    const int r = scene % 15;
    _SetValue(kCurrentTrainee, t);
    _SetValue(kTrainingKind + t, r < 12 ? r / 2 : r - 6);
    _SetValue(kTrainingVariant + t, r < 12 ? r % 2 : (r == 13 ? 1 : 0));
    ProSteps();
}

// ---- step programmes ----

void CReplayFlowController::HeroineSteps() {
    CGameState* state = m_Values.GetState();
    if (!state) return;
    // The programme is rebuilt from the state on every visit, and RunProgramme picks the
    // instruction for the current sub-step.
    const CReplayProgramme programme = BuildHeroineProgramme(*state);
    // An empty programme returns to the page only at sub-step 0, that is, before anything has
    // played.
    if (programme.empty()) {
        if (GetSubStep() == 0) ReturnFromReplay();
        return;
    }
    RunProgramme(programme);
}

void CReplayFlowController::ProSteps() {
    CGameState* state = m_Values.GetState();
    if (!state) return;
    // Follows the same pattern as HeroineSteps, built from the trainee's kind and variant.
    const CReplayProgramme programme = BuildTrainingProgramme(*state);
    if (programme.empty()) {
        if (GetSubStep() == 0) ReturnFromReplay();
        return;
    }
    RunProgramme(programme);
}

void CReplayFlowController::RunProgramme(const CReplayProgramme& programme) {
    // Sub-step k runs instruction k - 1, and there is no instruction for 0, so a fresh replay
    // starts at 1.
    if (GetSubStep() == 0) GoToSubStep(1);
    const int sub = GetSubStep();
    // A sub-step past the end of the programme does nothing.
    if (sub < 1 || sub > static_cast<int>(programme.size())) return;
    const SReplayInstruction* in = &programme[static_cast<std::size_t>(sub - 1)];
    switch (in->kind) {
        case SReplayInstruction::kQueue:
            PlayScriptKeepCounter(in->script);
            // A positive jump skips the remaining alternatives of a choice; 0 means no jump.
            if (in->jump > 0) GoToSubStep(in->jump);
            return;
        case SReplayInstruction::kChoice:
            // Each alternative's first script becomes one of the choice conditions.
            SetChoiceConditions(in->conditions.data(), static_cast<int>(in->conditions.size()));
            OfferReplayChoice(in->pictures.data(), static_cast<int>(in->pictures.size()));
            return;
        case SReplayInstruction::kConfirm:
            // After the wait, the following instruction is handled on this same visit if it is an
            // answer step; from here on, in points at that answer.
            AwaitChoiceShort();
            if (sub >= static_cast<int>(programme.size())) return;
            in = &programme[static_cast<std::size_t>(sub)];
            if (in->kind != SReplayInstruction::kAnswer) return;
            [[fallthrough]];
        case SReplayInstruction::kAnswer: {
            const int answer = GetChoice();
            // An answer outside the targets leaves the sub-step unchanged, so a later visit reads
            // it again.
            if (answer < 0 || answer >= static_cast<int>(in->targets.size())) return;
            const std::size_t a = static_cast<std::size_t>(answer);
            // A non-negative count index adds one to that state value with wrapping; -1 counts
            // nothing.
            if (a < in->counts.size() && in->counts[a] >= 0) m_Values.AddWrapped(in->counts[a], 1);
            GoToSubStep(in->targets[a]);
            return;
        }
        case SReplayInstruction::kFinish:
            // A negative value records nothing. Otherwise a non-zero bit is ORed into the value,
            // and a zero bit counts the value up by one.
            if (in->value >= 0) {
                if (in->bit != 0) m_Values.OrBits(in->value, static_cast<std::uint32_t>(in->bit));
                else m_Values.AddWrapped(in->value, 1);
            }
            FinishReplay();
            return;
    }
}

// ---- operations ----

void CReplayFlowController::OfferReplayChoice(const std::string* names, int count) {
    OfferChoiceClearingConditions(names, count);
}

void CReplayFlowController::FinishReplay() {
    // Fades the sound channels, starts the transition and blacks out the target. m_Finishing is
    // set last, so the next Update waits for the transition instead of stepping.
    _FadeStoryChannels();
    StartTransition(2, 10);
    PaintTargetBlack();
    m_Finishing = true;
}

void CReplayFlowController::ReturnFromReplay() {
    // One return per controller: a second one would pop the screen under the page.
    if (m_Returned) return;
    m_Returned = true;
    _ReturnScene();
    StartTransition(2, 15);
}

void CReplayFlowController::PrologueChoice(const std::string& first, const std::string& second, const std::string&,
                                           const std::string&) {
    // Only the two picture names are offered; the alternatives' scripts are played later by
    // sub-steps 4, 5, 10 and 11.
    const std::string names[] = {first, second};
    OfferReplayChoice(names, 2);
}

// ---- hooks ----

void CReplayFlowController::_FadeStoryChannels() {
    CGameApp* game = _Game();
    if (!game || !game->GetSoundManager()) return;
    // Fades channels 0 through 30, 31 in all, each with the same fade of 300.
    for (int channel = 0; channel <= 30; ++channel) game->GetSoundManager()->FadeOut(channel, 300);
}

void CReplayFlowController::_ReturnScene() {
    CGameApp* game = _Game();
    // Does nothing without a game or scene switcher, but m_Returned is already set by then.
    if (game && game->GetSceneSwitcher()) game->GetSceneSwitcher()->ReturnScene();
}
