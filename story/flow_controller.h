// The base of the story-flow controllers (in-game scene type 1) and the small
// vocabulary of operations they share. A controller keeps no progress of its
// own: step, sub-step, phase, choices and the heroine values all live in the
// save state, so a controller can be thrown away and made again at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/game_scene.h"
#include "story/flow_values.h"

class CGameApp;
class CGameState;

class CFlowController : public CGameScene {
public:
    // Save-state values of the flow.
    enum : int {
        kStep = 2,
        kPhase = 3,
        kSummarySlots = 110,
        kEveningHeroine = 115,
        kSubStep = 118,
        kChoiceCount = 119,
        kChoice = 120,
        kTrainingKind = 140,
        kTrainingVariant = 144,
        kFocusHeroine = 148,
        kEventDone = 149,
        kFirstTime = 153,
        kCurrentTrainee = 157,
        kPreviousFocus = 158,
        kSeenBits = 160,
        kFocusCount = 169,
        kEveningCount = 173,
        kSecondSeenBits = 185,
        kNewSecondVersion = 194,
        kScriptCounter = 198,
        kAffection = 200,
        kRatingA = 205,
        kRatingB = 210,
        kFlagA = 215,
        kDay = 220,
        kHalfDay = 221,
        kKindSevenMark = 222,
        kRouteStage = 226,
        kSlSeen = 231,
        kHlSeen = 236,
        kSpecialEnding = 241,
        kFlagB = 242,
        kAllHeroinesEnding = 247,
        kRouteEvents = 248,
    };
    // Text slots: the script started last, choice pictures, choice conditions.
    enum : int { kSlotScript = 0, kSlotChoice = 30, kSlotCondition = 70 };
    static constexpr int kHeroines = 5;
    static constexpr int kTrainees = 4;
    static constexpr std::int32_t kValueCap = 200;

    CFlowController() = default;
    ~CFlowController() override = default;

    // Start calls OnStart; Update calls Step once per frame.
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase*) override {}
    void Restore(CSurfaceBase*) override {}
    void End(CSurfaceBase*) override {}
    virtual void OnStart() {}
    virtual void Step() {}

    // Step control.
    void NextStep();
    void GoToStep(int step);
    void NextSubStep();
    void GoToSubStep(int n);
    int GetStep() const { return m_Values.Get(kStep); }
    int GetSubStep() const { return m_Values.Get(kSubStep); }
    int GetPhase() const { return m_Values.Get(kPhase); }
    void NextPhase() { m_Values.AddWrapped(kPhase, 1); }
    void NextHalfDay() { m_Values.AddWrapped(kHalfDay, 1); }
    int GetChoice() const { return m_Values.Get(kChoice); }

    // Scripts: the adventure scene (type 4) plays the path; when it ends the
    // flow comes back and finds the sub-step advanced.
    void PlayScript(const std::string& path);
    void PlayScriptKeepCounter(const std::string& path);

    // Choices: pictures into text slots 30.., the count into value 119, the
    // choice list (type 5) shows them and writes the picked entry to value 120.
    void OfferChoice(const std::string* names, int count);
    void OfferChoice2(const std::string& a, const std::string& b);
    void OfferChoice3(const std::string& a, const std::string& b, const std::string& c);
    void OfferChoice4(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    void OfferChoice5(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                      const std::string& e);
    void OfferChoiceClearingConditions(const std::string* names, int count);
    void OfferReadChoice(const std::string* names, int count);
    void SetChoiceConditions(const std::string* paths, int count);
    void AwaitChoice();
    void AwaitChoiceShort();
    // The already-read file of the script exists ("save\read\<path>").
    static bool IsScriptRead(const std::string& path);

    // Heroine values (any other heroine changes nothing and reads 0).
    void AddAffection(int h, std::int64_t amount) { _AddHeroine(kAffection, h, amount); }
    void AddRatingA(int h, std::int64_t amount) { _AddHeroine(kRatingA, h, amount); }
    void AddRatingB(int h, std::int64_t amount) { _AddHeroine(kRatingB, h, amount); }
    int GetAffection(int h) const { return _Heroine(kAffection, h); }
    int GetRatingA(int h) const;
    int GetRatingB(int h) const;
    int GetRatingAValue(int h) const { return _Heroine(kRatingA, h); }
    int GetRatingBValue(int h) const { return _Heroine(kRatingB, h); }
    bool HasHeroineFlagA(int h) const { return _Heroine(kFlagA, h) != 0; }
    void SetHeroineFlagA(int value, int h);
    void SetHeroineFlagB(int value, int h);
    void CountRouteEvent(int h);
    int GetAffectionLevel(int h) const;
    // At least two of the trainees have rating A above rating B.
    bool MostTraineesLeanA() const;

    // Engine pieces the flows use.
    void StartTransition(int effect, int frames);
    bool IsTransitionRunning() const;
    void PaintTargetBlack();
    void ResetAdventureScene();
    void ClearTextHistory();
    void RequestGameScene(int type);
    // A scene was requested since the current Step began.
    bool HasHandedOver() const { return m_HandedOver; }

    // The state the operations work on; Start and Update bind the game's live
    // state, tests may bind their own.
    void Bind(CGameState* state) { m_Values = CFlowValues(state); }
    CFlowValues& Values() { return m_Values; }
    const CFlowValues& Values() const { return m_Values; }

    // Watches every script the flows start (tests and benchmarks record runs).
    using ScriptListener = std::function<void(const std::string& path)>;
    static void SetScriptListener(ScriptListener listener);

protected:
    CGameApp* _Game() const;
    // Binds the game's live state unless a state is bound already.
    void _Bind();

    CFlowValues m_Values{nullptr};
    bool m_HandedOver = false;

private:
    void _StartScript(const std::string& path, bool clearCounter);
    void _AddHeroine(int base, int h, std::int64_t amount);
    int _Heroine(int base, int h) const;
};
