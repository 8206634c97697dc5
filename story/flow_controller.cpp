/*
 * Implements the operations shared by the story-flow controllers on CFlowValues, the view of the
 * save state that Start or Update binds. Step control moves the step, sub-step and phase values.
 * Starting a script or a choice asks the host for the adventure or choice scene, writes the path
 * or pictures into text slots, then advances the sub-step, so the flow resumes one sub-step
 * further when control comes back. Heroine accessors check the index, and added amounts go through
 * a cap. Engine helpers reach the scene manager, draw target and adventure scene through the host
 * and do nothing when these are absent.
 */
#include "story/flow_controller.h"

#include <utility>

#include "engine/file.h"
#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/surface_base.h"

namespace {

// A function-local static holds one listener for every controller. It starts empty, so
// _StartScript calls it only after SetScriptListener has set one.
CFlowController::ScriptListener& Listener() {
    static CFlowController::ScriptListener listener;
    return listener;
}

// Windows paths are at most 259 characters and a NUL.
constexpr std::size_t kMaxPath = 259;

}  // namespace

void CFlowController::SetScriptListener(ScriptListener listener) { Listener() = std::move(listener); }

CGameApp* CFlowController::_Game() const { return m_Host ? m_Host->GetGame() : nullptr; }

// Binds lazily on each Start and Update. Once a valid state is bound, whether the game's or one
// given to Bind, it is kept.
void CFlowController::_Bind() {
    if (m_Values.IsValid()) return;
    if (CGameApp* game = _Game()) m_Values = CFlowValues(game->GetGameState());
}

void CFlowController::Start(CSurfaceBase*) {
    _Bind();
    OnStart();
}

void CFlowController::Update(CSurfaceBase*) {
    _Bind();
    Step();
}

// Resetting sub-step and phase makes the next Step begin the new step at sub-step 0, which
// RunFlowProgram treats as the opening transition.
void CFlowController::NextStep() {
    m_Values.AddWrapped(kStep, 1);
    m_Values.Set(kSubStep, 0);
    m_Values.Set(kPhase, 0);
}

void CFlowController::GoToStep(int step) {
    m_Values.Set(kStep, step);
    m_Values.Set(kSubStep, 0);
    m_Values.Set(kPhase, 0);
}

void CFlowController::NextSubStep() {
    m_Values.AddWrapped(kSubStep, 1);
    m_Values.Set(kPhase, 0);
}

void CFlowController::GoToSubStep(int n) {
    m_Values.Set(kSubStep, n);
    m_Values.Set(kPhase, 0);
}

// m_HandedOver is set even without a host, so HasHandedOver reports the request either way.
void CFlowController::RequestGameScene(int type) {
    m_HandedOver = true;
    if (m_Host) m_Host->RequestGameScene(type);
}

void CFlowController::PlayScript(const std::string& path) { _StartScript(path, true); }

void CFlowController::PlayScriptKeepCounter(const std::string& path) { _StartScript(path, false); }

// The order keeps saves consistent: the scene is requested, the path is stored in slot 0, and the
// sub-step advances last. When the adventure scene hands back, the flow continues after the script
// entry instead of replaying it. A false clearCounter leaves kScriptCounter as it was.
void CFlowController::_StartScript(const std::string& path, bool clearCounter) {
    RequestGameScene(kGameSceneAdventure);
    if (clearCounter) m_Values.Set(kScriptCounter, 0);
    // The adventure scene reads the script to play from text slot 0.
    m_Values.SetText(kSlotScript, path);
    // When the host already has an adventure scene, the script is also started in it directly.
    if (CAdvScene* adv = m_Host ? m_Host->GetAdvScene() : nullptr) StartSceneScript(*adv, path);
    if (Listener()) Listener()(path);
    NextSubStep();
}

// Counts the leading non-empty names, up to six. The count and pictures are written only for 1 to
// 5, so names {"a", "", "c"} with count 3 offer one picture, and an empty first name leaves
// earlier slots untouched. The choice scene is requested and the sub-step advanced in every case.
void CFlowController::OfferChoice(const std::string* names, int count) {
    int n = 0;
    while (n < count && n < 6 && !names[n].empty()) ++n;
    RequestGameScene(kGameSceneChoice);
    if (n >= 1 && n <= 5) {
        m_Values.Set(kChoiceCount, n);
        for (int i = 0; i < n; ++i) m_Values.SetText(kSlotChoice + i, names[i]);
    }
    StartTransition(2, 15);
    NextSubStep();
}

void CFlowController::OfferChoice2(const std::string& a, const std::string& b) {
    const std::string names[] = {a, b};
    OfferChoice(names, 2);
}

void CFlowController::OfferChoice3(const std::string& a, const std::string& b, const std::string& c) {
    const std::string names[] = {a, b, c};
    OfferChoice(names, 3);
}

void CFlowController::OfferChoice4(const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& d) {
    const std::string names[] = {a, b, c, d};
    OfferChoice(names, 4);
}

void CFlowController::OfferChoice5(const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& d, const std::string& e) {
    const std::string names[] = {a, b, c, d, e};
    OfferChoice(names, 5);
}

// Clearing all six condition slots afterwards stops earlier conditions from filtering a later
// OfferReadChoice.
void CFlowController::OfferChoiceClearingConditions(const std::string* names, int count) {
    OfferChoice(names, count);
    for (int i = 0; i < 6; ++i) m_Values.SetText(kSlotCondition + i, "");
}

// After the plain offer, each picture whose condition slot names an unread script is blanked; an
// empty condition keeps its picture. Conditions are cleared at the end, so SetChoiceConditions has
// to come before every call.
void CFlowController::OfferReadChoice(const std::string* names, int count) {
    int n = 0;
    while (n < count && n < 6 && !names[n].empty()) ++n;
    OfferChoice(names, count);
    if (n >= 1 && n <= 5)
        for (int i = 0; i < n; ++i) {
            const std::string condition = m_Values.GetText(kSlotCondition + i);
            if (!condition.empty() && !IsScriptRead(condition)) m_Values.SetText(kSlotChoice + i, "");
        }
    for (int i = 0; i < 6; ++i) m_Values.SetText(kSlotCondition + i, "");
}

// Slots at or past count are emptied, so a short list fully replaces a longer earlier one. Only
// the first six paths are used.
void CFlowController::SetChoiceConditions(const std::string* paths, int count) {
    for (int i = 0; i < 6; ++i) m_Values.SetText(kSlotCondition + i, i < count ? paths[i] : std::string());
}

// Transition effect 2 over 15 frames, then the next sub-step; AwaitChoiceShort differs only in
// using 10 frames.
void CFlowController::AwaitChoice() {
    StartTransition(2, 15);
    NextSubStep();
}

void CFlowController::AwaitChoiceShort() {
    StartTransition(2, 10);
    NextSubStep();
}

// An existing file under save\read marks a script as read. For example,
// "scr\day_001\day_001_000.txt" checks "save\read\scr\day_001\day_001_000.txt".
bool CFlowController::IsScriptRead(const std::string& path) {
    const std::string name = "save\\read\\" + path;
    // A path that does not fit a Windows path buffer names no flag file.
    if (path.empty() || name.size() > kMaxPath) return false;
    CFile file;
    return file.Load(name);
}

// Heroine values sit in consecutive blocks of five (affection 200, rating A 205, ...). An index
// outside 0..4 reads 0 rather than a neighbouring block.
int CFlowController::_Heroine(int base, int h) const {
    if (h < 0 || h >= kHeroines) return 0;
    return m_Values.Get(base + h);
}

// Amounts go through AddCapped with kValueCap, 200.
void CFlowController::_AddHeroine(int base, int h, std::int64_t amount) {
    if (h < 0 || h >= kHeroines) return;
    m_Values.AddCapped(base + h, amount, kValueCap);
}

// Ties do not count. Ratings A {5,5,1,1} against B {3,5,0,2} lean A for trainees 0 and 2, so the
// result is true.
bool CFlowController::MostTraineesLeanA() const {
    int lean = 0;
    for (int t = 0; t < kTrainees; ++t)
        if (m_Values.Get(kRatingA + t) > m_Values.Get(kRatingB + t)) ++lean;
    return lean >= 2;
}

// Heroine 4 is not a trainee. Her rating follows the trainees' majority, 100 or 0, and is mirrored
// in GetRatingB.
int CFlowController::GetRatingA(int h) const {
    if (h == 4) return MostTraineesLeanA() ? 100 : 0;
    return h >= 0 && h < kTrainees ? m_Values.Get(kRatingA + h) : 0;
}

int CFlowController::GetRatingB(int h) const {
    if (h == 4) return MostTraineesLeanA() ? 0 : 100;
    return h >= 0 && h < kTrainees ? m_Values.Get(kRatingB + h) : 0;
}

// Only the low 8 bits are stored, so 257 becomes 1.
void CFlowController::SetHeroineFlagA(int value, int h) {
    if (h >= 0 && h < kHeroines) m_Values.Set(kFlagA + h, value & 0xFF);
}

void CFlowController::SetHeroineFlagB(int value, int h) {
    if (h >= 0 && h < kHeroines) m_Values.Set(kFlagB + h, value & 0xFF);
}

void CFlowController::CountRouteEvent(int h) {
    if (h >= 0 && h < kHeroines) m_Values.AddWrapped(kRouteEvents + h, 1);
}

// Affection bands of 20: up to 20 is level 1, 21..40 is level 2, and 81 or more is level 5.
// Heroine 1 stays at level 4 before day 25, so affection 90 on day 24 gives 4.
int CFlowController::GetAffectionLevel(int h) const {
    if (h < 0 || h >= kHeroines) return 0;
    const int a = GetAffection(h);
    if (a <= 20) return 1;
    if (a <= 40) return 2;
    if (a <= 60) return 3;
    if (a <= 80) return 4;
    if (h == 1 && m_Values.Get(kDay) < 25) return 4;
    return 5;
}

// With no game or scene manager reachable, as in tests that bind their own state, these helpers do
// nothing or report false.
void CFlowController::StartTransition(int effect, int frames) {
    CGameApp* game = _Game();
    if (game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(effect, frames);
}

bool CFlowController::IsTransitionRunning() const {
    CGameApp* game = _Game();
    return game && game->GetSceneManager() && game->GetSceneManager()->IsTransitionRunning();
}

void CFlowController::PaintTargetBlack() {
    CGameApp* game = _Game();
    if (!game) return;
    if (CSurfaceBase* target = game->GetDrawTarget()) target->Fill(0);
}

void CFlowController::ResetAdventureScene() {
    if (CAdvScene* adv = m_Host ? m_Host->GetAdvScene() : nullptr) adv->ResetScene();
}

void CFlowController::ClearTextHistory() { CTextHistory::Global().Clear(); }
