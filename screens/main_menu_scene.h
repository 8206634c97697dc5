// Screen 4, the main menu. It calls screens 6, 8 and 11 to 16 from its items,
// keeping itself on the return stack, and starts a new game. Its destructor
// releases only what it made itself.
#pragma once

#include "game/placeholder_scene.h"

class CMainMenuScene : public CPlaceholderScene {
public:
    CMainMenuScene();
};
