/*
 * Hands the program's own parts to the game's hooks: the transition tables, a factory maker that
 * builds one CScreenFactory per game object, and the shared scene maker as the host default.
 */
#include "app/program_parts.h"

#include <memory>

#include "app/game_scene_maker.h"
#include "app/screen_factory.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "transitions/transition_table.h"

namespace {

std::unique_ptr<CSceneFactory> MakeScreenFactory(CGameApp* game) { return std::make_unique<CScreenFactory>(game); }

}  // namespace

void InstallProgramParts() {
    UseTransitionTables();
    CGameApp::SetScreenFactoryMaker(&MakeScreenFactory);
    CGameSceneHost::SetDefaultMaker(&GetGameSceneMaker());
}
