// Screen 3, the title. A click fades the title music, starts transition 2 over
// 20 frames and requests screen 4.
#pragma once

#include "game/placeholder_scene.h"

class CTitleScene : public CPlaceholderScene {
public:
    CTitleScene();
};
