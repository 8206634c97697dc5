#include "story/flow_controllers.h"

#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"

CReplayFlowBase::CReplayFlowBase(const char* subtitle) : CPlaceholderGameScene(kGameSceneFlow, subtitle) {
    GetCard().AddLink("回想を終える (end the replay)", [this] { m_Finished = true; });
}

void CReplayFlowBase::Start(CSurfaceBase*) {
    m_Finished = false;
    FirstStep();
}

void CReplayFlowBase::Update(CSurfaceBase*) {
    if (!m_Finished) {
        Step();
        return;
    }
    CGameApp* game = _Game();
    CSceneManager* manager = game ? game->GetSceneManager() : nullptr;
    if (!manager || !manager->GetSwitcher()) return;
    if (manager->GetState() == CSceneManager::kRunning || manager->GetState() == CSceneManager::kFinished) return;
    manager->GetSwitcher()->ReturnScene();
    manager->StartTransition(2, 15);
}

void CReplayFlowBase::Step() { GetCard().Update(_Game()); }

CSceneReplayFlowController::CSceneReplayFlowController() : CReplayFlowBase("シーン回想 (scene replay)") {}

CReplayFlowController::CReplayFlowController() : CReplayFlowBase("アニメ回想 (animation replay)") {}
