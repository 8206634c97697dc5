// The replay of one story scene, started from a replay page of the extras
// menu: the in-game host makes it as scene type 1 while state value 180 is set.
// The page names the scene by route (value 181) and scene (value 182); the
// controller sets up what the scene depends on and plays its scripts and
// choices one decision per visit, keeping its progress in the state (value
// 118, the sub-step), and finally hands control back to the page.
//
// Scripts, choices and sub-steps go through the flow's common operations; the
// few effects beyond them (the fade of the story channels, the return to the
// page, the wait for the transition) go through protected hooks, so that the
// steps can be followed without a running game.
#pragma once

#include <string>

#include "story/flow_controller.h"
#include "story/replay_steps.h"

class CReplayFlowController : public CFlowController {
public:
    CReplayFlowController() = default;
    ~CReplayFlowController() override = default;

    // Start clears the finishing flag, then binds the state and calls
    // OnStart; Update runs Step until the replay is finishing, then waits for
    // the transition and returns to the page.
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;

    // One decision of the replay.
    void Step() override;
    // One decision of a heroine event and of a training event, from the state
    // the route set up.
    void HeroineSteps();
    void ProSteps();

    bool IsFinishing() const { return m_Finishing; }

    // Highest scene of each route that selects something.
    static constexpr int kLastTrainingScene = 59;
    static constexpr int kLastEnding = 15;

protected:
    // Offers the pictures of an event or prologue choice (the choice scene
    // writes the answer into value 120); this controller offers every picture
    // and empties the choice conditions.
    virtual void OfferReplayChoice(const std::string* names, int count);
    void FinishReplay();
    void ReturnFromReplay();
    // The first two-way choice of a prologue scene (sub-step 1 or 7), X and Y
    // being the alternatives' scripts.
    virtual void PrologueChoice(const std::string& first, const std::string& second, const std::string& x,
                                const std::string& y);
    // Runs the instruction of the current sub-step.
    void RunProgramme(const CReplayProgramme& programme);

    // What the replay does on the game beyond the flow's own operations.
    virtual void _FadeStoryChannels();
    virtual void _ReturnScene();
    virtual bool _IsTransitionRunning() { return IsTransitionRunning(); }

private:
    void _Ending(int scene);
    void _Prologue(int scene);
    bool _HeroineScene(int scene);
    void _Training(int scene);
    void _SetValue(int index, int value) { m_Values.Set(index, value); }
    void _ClearChoiceConditions() { SetChoiceConditions(nullptr, 0); }

    bool m_Finishing = false;
    bool m_Returned = false;
};
