// The base of every in-game scene (flow controllers, movie, day count, choice
// list, training, character room, bonus screen, and the adventure scene): a
// scene that knows the in-game host that made it. The host sets the pointer
// right after construction and before Start.
#pragma once

#include "graphics/scene.h"

class CGameSceneHost;

class CGameScene : public CScene {
public:
    CGameScene() = default;
    ~CGameScene() override = default;
    CGameScene(const CGameScene&) = delete;
    CGameScene& operator=(const CGameScene&) = delete;

    void SetHost(CGameSceneHost* host) { m_Host = host; }
    CGameSceneHost* GetHost() const { return m_Host; }

protected:
    CGameSceneHost* m_Host = nullptr;
};
