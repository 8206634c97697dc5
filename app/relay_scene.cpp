/*
 * Clears the game's draw target once at start, then hands over to its host once the scene manager
 * is idle.
 */
#include "app/relay_scene.h"

#include "game/game_app.h"
#include "graphics/scene_manager.h"
#include "graphics/surface_base.h"

void CRelayScene::Start(CSurfaceBase*) {
    if (!m_Game) return;
    if (CSurfaceBase* target = m_Game->GetDrawTarget()) target->Fill(0);
}

void CRelayScene::Update(CSurfaceBase*) {
    // Without a game, a manager or a switcher, the update does nothing and the relay waits.
    CSceneManager* manager = m_Game ? m_Game->GetSceneManager() : nullptr;
    if (!manager || !manager->GetSwitcher()) return;
    if (manager->GetState() == CSceneManager::kRunning || manager->GetState() == CSceneManager::kFinished) return;
    manager->GetSwitcher()->RequestScene(m_Target);
    manager->StartTransition(2, 20);
}
