// Screen 6, the word dictionary: it shows the word the game state names and
// goes to the contents (screen 7). The adventure scene calls it keeping itself.
#pragma once

#include "game/placeholder_scene.h"
#include "game/screen_ids.h"

class CDicWordScene : public CPlaceholderScene {
public:
    CDicWordScene() : CPlaceholderScene(kScreenDicWord, "") {
        AddRequest("目次へ (contents)", kScreenDicContents);
        AddReturn();
    }
};
