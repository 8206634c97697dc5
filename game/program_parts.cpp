/*
 * At start-up, installs the transition tables, the function the game uses to make its screen
 * factory, and the default in-game scene maker for the scene host.
 */
#include "game/program_parts.h"

#include <memory>

#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/game_scene_maker.h"
#include "game/screen_factory.h"
#include "transitions/transition_table.h"

namespace {

std::unique_ptr<CSceneFactory> MakeScreenFactory(CGameApp* game) { return std::make_unique<CScreenFactory>(game); }

}  // namespace

void InstallProgramParts() {
    UseTransitionTables();
    CGameApp::SetScreenFactoryMaker(&MakeScreenFactory);
    CGameSceneHost::SetDefaultMaker(&GetGameSceneMaker());
}
