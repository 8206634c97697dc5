// The story flow's controllers: the in-game scene of type 1, made by the
// in-game host (which sets its host pointer right after construction) and
// ended and deleted by it when another type is chosen. Each step decides,
// from the save state, which script or story scene comes next and asks the
// host (RequestGameScene) or the scene switcher for it.
#pragma once

#include "game/placeholder_game_scene.h"
#include "story/replay_flow_controller.h"
#include "story/scene_replay_flow_controller.h"

// The day schedule: the flow when save-state value 180 is 0.
class CDayFlowController : public CPlaceholderGameScene {
public:
    CDayFlowController();
    // Start runs the first step; Update runs Step.
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    virtual void FirstStep() {}
    virtual void Step();
};

// The replays: story/replay_flow_controller.h, story/scene_replay_flow_controller.h.
