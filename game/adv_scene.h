// The adventure scene: plays the scenario scripts with the game's command
// handlers (text, pictures, voices, choices). The in-game host makes it at
// construction and keeps it while story scenes run over it; when a script
// ends it asks its host for the flow controller.
#pragma once

#include "game/placeholder_game_scene.h"
#include "game/game_scene_host.h"

class CAdvScene : public CPlaceholderGameScene {
public:
    CAdvScene() : CPlaceholderGameScene(kGameSceneAdventure, "スクリプト終了でフローへ (script end: back to the flow)") {}
    // Resumes the state a load left in the live save state.
    virtual void ResumeLoadedState() {}
};
