// Screen 2, the notice shown after the logo; it requests screen 3 when done.
#pragma once

#include "game/placeholder_scene.h"
#include "game/screen_ids.h"

class CNoticeScene : public CPlaceholderScene {
public:
    CNoticeScene() : CPlaceholderScene(kScreenNotice) { AddRequest("次へ (title)", kScreenTitle); }
};
