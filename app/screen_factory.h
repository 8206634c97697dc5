// The screen factory of the game: makes the top-level screen of each number
// (1 to 22) for the scene switcher and binds it to the game object. The
// extras-menu numbers preset the menu's page (and the save and load pages'
// mode flag) in the save state before the menu is built. A number it does not
// know gives null. It is a local of the main loop and holds no state of its
// own.
#pragma once

#include "graphics/scene.h"

class CGameApp;

class CScreenFactory : public CSceneFactory {
public:
    explicit CScreenFactory(CGameApp* game) : m_Game(game) {}

    // A new screen owned by the caller, or null.
    CScene* Create(int id) override;

private:
    CGameApp* m_Game;
};
