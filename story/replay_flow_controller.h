// The replay of one story scene, started from a replay page of the extras
// menu: the in-game host makes it as scene type 1 while state value 180 is set.
// The page names the scene by route (value 181) and scene (value 182); the
// controller sets up what the scene depends on and plays its scripts and
// choices one decision per visit, keeping its progress in the state (value
// 118, the sub-step), and finally hands control back to the page.
//
// The effects on the game (scene requests, scripts, transitions, sounds) go
// through the protected hooks, so that the steps can be followed without a
// running game.
#pragma once

#include <string>
#include <vector>

#include "game/game_scene.h"
#include "story/replay_steps.h"

class CGameApp;
class CGameState;

class CReplayFlowController : public CGameScene {
public:
    CReplayFlowController() = default;
    ~CReplayFlowController() override = default;

    // Start clears the finishing flag and calls OnStart; Update runs Step
    // until the replay is finishing, then waits for the transition and
    // returns to the page.
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase*) override {}
    void Restore(CSurfaceBase*) override {}
    void End(CSurfaceBase*) override {}

    virtual void OnStart() {}
    // One decision of the replay.
    virtual void Step();
    // One decision of a heroine event and of a training event, from the state
    // the route set up.
    void HeroineSteps();
    void ProSteps();

    bool IsFinishing() const { return m_Finishing; }

    // Highest scene of each route that selects something.
    static constexpr int kLastTrainingScene = 59;
    static constexpr int kLastEnding = 15;

protected:
    // The story-flow operations the replays use.
    int _Value(int index);
    void _SetValue(int index, int value);
    void NextSubStep();
    void GoToSubStep(int n);
    int GetSubStep() { return _Value(118); }
    int GetChoice() { return _Value(120); }
    void SetChoiceConditions(const std::vector<std::string>& conditions);
    void PlayScriptKeepCounter(const std::string& path);
    // Offers the pictures (the choice scene writes the answer into value 120);
    // this controller offers every picture and empties the conditions.
    virtual void OfferChoice(const std::vector<std::string>& pictures);
    void AwaitChoiceShort();
    void FinishReplay();
    void ReturnFromReplay();
    // The first two-way choice of a prologue scene (sub-step 1 or 7), X and Y
    // being the alternatives' scripts.
    virtual void PrologueChoice(const std::string& first, const std::string& second, const std::string& x,
                                const std::string& y);
    // Runs the instruction of the current sub-step.
    void RunProgramme(const CReplayProgramme& programme);

    // Hooks onto the game.
    virtual CGameState* _State();
    virtual void _RequestGameScene(int type);
    virtual void _StartScript(const std::string& path);
    virtual void _StartTransition(int effect, int frames);
    virtual void _FadeStoryChannels();
    virtual void _PaintTargetBlack();
    virtual void _ReturnScene();
    virtual bool _IsTransitionRunning();
    virtual bool _IsScriptRead(const std::string& path);

    CGameApp* _Game() const;

private:
    void _Ending(int scene);
    void _Prologue(int scene);
    bool _HeroineScene(int scene);
    void _Training(int scene);

    bool m_Finishing = false;
    bool m_Returned = false;
};
