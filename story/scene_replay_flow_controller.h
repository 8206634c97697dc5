// The replay of a scene picked in the scene-replay gallery (state value 180
// set, value 177 = 0). It plays the same scenes as the animation replay, but
// offers only the alternatives the player has read in the story: a prologue
// choice with one read alternative plays it without asking, and the event
// choices drop every picture whose alternative script has not been read.
#pragma once

#include "story/replay_flow_controller.h"

class CSceneReplayFlowController : public CReplayFlowController {
protected:
    void OfferReplayChoice(const std::string* names, int count) override;
    void PrologueChoice(const std::string& first, const std::string& second, const std::string& x,
                        const std::string& y) override;
};
