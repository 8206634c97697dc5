// The day schedule of a new game (in-game scene type 1 while save-state value
// 180 is 0): the prologue, the opening movie, thirty days of scenes, training
// blocks and evening routes, day 31, the character room, the ending, the
// bonus screen and the return to the logo. Each Step hands over to at most
// one scene; everything else it changes in the save state and looks again.
#pragma once

#include "story/flow_controller.h"
#include "story/flow_program.h"

class CDayFlowController : public CFlowController {
public:
    CDayFlowController() = default;
    void Step() override;

    // The training kind's evaluation mask of first-seen second versions.
    static int EvaluationMask(int kind);
    // The "kensyu%d" event number of trainee t's kind and variant, or -1.
    static int TrainingEventNumber(int trainee, int kind, bool variant);
    // The ending script's number for the current values (0..16).
    int ChooseEnding();

private:
    // One step's action; true to look at the (new) step again in this call.
    bool _RunStep(int step);
    bool _RunTable(FlowProgram program, const SFlowContext& context);
    bool _TrainingSelection();
    bool _Wait();
    void _FadeToBlack(int effect, int frames);
    void _EvaluateTraining();
    bool _MarkTrainingEvent();
    void _ApplyTrainingResults();
    bool _TrainingRoute();
    bool _HeroineRoute();
    bool _SisterEventDue();
    bool _Ending();
    void _Complete();

    static bool _VariantOf(int kind, std::int32_t flag) { return kind < 6 && flag != 0; }
};
