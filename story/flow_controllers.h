// The story flow's controllers: the in-game scene of type 1, made by the
// in-game host (which sets its host pointer right after construction) and
// ended and deleted by it when another type is chosen. Each step decides,
// from the save state, which script or story scene comes next and asks the
// host (RequestGameScene) or the scene switcher for it.
#pragma once

#include "game/placeholder_game_scene.h"
#include "story/day_flow_controller.h"

// The two replay flows share this: once their own step sets the finished flag,
// and while no transition is running or finishing, they return to the gallery
// that called the replay (the top of the return stack) with transition 2 over
// 15 frames.
class CReplayFlowBase : public CPlaceholderGameScene {
public:
    explicit CReplayFlowBase(const char* subtitle);
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    virtual void FirstStep() {}
    virtual void Step();

    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }

private:
    bool m_Finished = false;
};

// A replay from the scene-replay gallery (value 180 set, value 177 = 0).
class CSceneReplayFlowController : public CReplayFlowBase {
public:
    CSceneReplayFlowController();
};

// A replay from the animation-replay gallery (values 180 and 177 set).
class CReplayFlowController : public CReplayFlowBase {
public:
    CReplayFlowController();
};
