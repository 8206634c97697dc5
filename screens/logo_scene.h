// Screen 1, the logo. Its constructor makes the parts it draws and loads
// nothing before Start; when done it requests screen 2.
#pragma once

#include "game/placeholder_scene.h"
#include "game/screen_ids.h"

class CLogoScene : public CPlaceholderScene {
public:
    CLogoScene() : CPlaceholderScene(kScreenLogo) { AddRequest("次へ (notice)", kScreenNotice); }
};
