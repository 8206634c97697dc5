// Screens 17 to 19: one black frame on the way into an in-game host (17 to 20
// after a load, 18 to 21 and 19 to 22 for the two replay galleries). It waits
// while a transition is running or finishing, then requests its host and
// starts transition 2 over 20 frames.
#pragma once

#include "game/scene_base.h"

class CRelayScene : public CSceneBase {
public:
    explicit CRelayScene(int target) : m_Target(target) {}

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;

    int GetTarget() const { return m_Target; }

private:
    int m_Target;
};
