#include "story/scene_replay_flow_controller.h"

void CSceneReplayFlowController::OfferReplayChoice(const std::string* names, int count) {
    // A picture whose condition (the alternative's script) has not been read
    // is not offered; the count still includes it, so answers keep their order.
    OfferReadChoice(names, count);
}

void CSceneReplayFlowController::PrologueChoice(const std::string& first, const std::string& second,
                                                const std::string& x, const std::string& y) {
    const bool readX = IsScriptRead(x);
    const bool readY = IsScriptRead(y);
    const int sub = GetSubStep();
    if (readX && readY) CReplayFlowController::PrologueChoice(first, second, x, y);
    else if (readX) GoToSubStep(sub + 3);
    else if (readY) GoToSubStep(sub + 4);
    else ReturnFromReplay();
}
