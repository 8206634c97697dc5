/*
 * Builds the in-game host's scenes by type number through one maker object that the program shares
 * by reference. A flow request picks one of three controllers from two save-state values. Other
 * types in range go first to the training maker, then to the story maker, then to the character
 * room and the bonus scene. The adventure scene comes only from its own method, never from
 * MakeScene.
 */
#include "app/game_scene_maker.h"

#include <new>

#include "engine/game_state.h"
#include "game/adv_scene.h"
#include "game/bonus_screen.h"
#include "game/character_room.h"
#include "game/story_scene_maker.h"
#include "game/training_maker.h"
#include "story/flow_controllers.h"

namespace {

class CDefaultMaker : public CGameSceneMaker {
public:
    CGameScene* MakeScene(int type, const CGameState* state) override {
        if (type == kGameSceneFlow) {
            // A null state counts as both values being zero, so the day flow controller is made.
            const bool replay = state && state->GetValue(180) != 0;
            const bool anime = state && state->GetValue(177) != 0;
            if (!replay) return new (std::nothrow) CDayFlowController();
            if (anime) return new (std::nothrow) CReplayFlowController();
            return new (std::nothrow) CSceneReplayFlowController();
        }
        // Types outside the flow-to-bonus range give null, and so does the adventure type; a
        // failed nothrow allocation also gives null.
        if (type < kGameSceneFlow || type > kGameSceneBonus || type == kGameSceneAdventure) return nullptr;
        if (CGameScene* training = MakeTrainingScene(type)) return training;
        if (CGameScene* story = MakeStoryScene(type)) return story;
        if (type == kGameSceneCharacterRoom) return new (std::nothrow) CCharacterRoomScene();
        if (type == kGameSceneBonus) return new (std::nothrow) COmakeScene();
        return nullptr;
    }
    CAdvScene* MakeAdventureScene() override { return new (std::nothrow) CAdvScene(); }
};

}  // namespace

CGameSceneMaker& GetGameSceneMaker() {
    // A function-local static is built on the first call and shared by every later caller.
    static CDefaultMaker maker;
    return maker;
}
