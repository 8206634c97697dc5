/*
 * Runs the day schedule as a placeholder card. The constructor adds one link per in-game scene
 * type from kGameSceneMovie to kGameSceneBonus, which asks the host for that type, plus a link
 * that asks the scene switcher for the title screen. Each Step only updates the card, so the
 * player's pick decides the next scene.
 */
#include "story/flow_controllers.h"

#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"

CDayFlowController::CDayFlowController() : CPlaceholderGameScene(kGameSceneFlow, "一日の流れ (day schedule)") {
    // Until the schedule's tables come, the player picks the next scene.
    for (int type = kGameSceneMovie; type <= kGameSceneBonus; ++type)
        GetCard().AddLink(std::to_string(type) + " " + GetGameSceneName(type), [this, type] {
            // The link checks m_Host when clicked, so it acts only once the host pointer has been
            // set.
            if (m_Host) m_Host->RequestGameScene(type);
        });
    GetCard().AddLink("タイトルへ (title)", [this] {
        CGameApp* game = _Game();
        if (game && game->GetSceneSwitcher()) game->GetSceneSwitcher()->RequestScene(kScreenTitle);
    });
}

void CDayFlowController::Start(CSurfaceBase*) { FirstStep(); }

void CDayFlowController::Update(CSurfaceBase*) { Step(); }

void CDayFlowController::Step() { GetCard().Update(_Game()); }
