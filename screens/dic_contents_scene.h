// Screen 7, the dictionary contents: opening a word requests screen 6.
#pragma once

#include "game/placeholder_scene.h"
#include "game/screen_ids.h"

class CDicContentsScene : public CPlaceholderScene {
public:
    CDicContentsScene() : CPlaceholderScene(kScreenDicContents, "") {
        AddRequest("単語を開く (open a word)", kScreenDicWord);
        AddReturn();
    }
};
