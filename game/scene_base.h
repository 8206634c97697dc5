// The base of every screen the screen factory makes: a scene that knows the
// game object. The factory sets the pointer after construction, before it
// hands the screen to the scene switcher, so a screen's constructor must not
// use it; Start and everything after may.
#pragma once

#include "graphics/scene.h"

class CGameApp;

class CSceneBase : public CScene {
public:
    CSceneBase() = default;
    ~CSceneBase() override = default;
    CSceneBase(const CSceneBase&) = delete;
    CSceneBase& operator=(const CSceneBase&) = delete;

    void SetGame(CGameApp* game) { m_Game = game; }
    CGameApp* GetGame() const { return m_Game; }

protected:
    CGameApp* m_Game = nullptr;
};
