#include "story/scene_replay_flow_controller.h"

#include "engine/game_state.h"

void CSceneReplayFlowController::OfferChoice(const std::vector<std::string>& pictures) {
    // A picture whose condition (the alternative's script) has not been read
    // is not offered; the count still includes it, so answers keep their order.
    std::vector<std::string> offered = pictures;
    if (CGameState* state = _State()) {
        for (std::size_t i = 0; i < offered.size() && i < 6; ++i) {
            const std::string condition = state->GetText(70 + static_cast<int>(i));
            if (!condition.empty() && !_IsScriptRead(condition)) offered[i].clear();
        }
    }
    CReplayFlowController::OfferChoice(offered);
}

void CSceneReplayFlowController::PrologueChoice(const std::string& first, const std::string& second,
                                                const std::string& x, const std::string& y) {
    const bool readX = _IsScriptRead(x);
    const bool readY = _IsScriptRead(y);
    const int sub = GetSubStep();
    if (readX && readY) OfferChoice({first, second});
    else if (readX) GoToSubStep(sub + 3);
    else if (readY) GoToSubStep(sub + 4);
    else ReturnFromReplay();
}
