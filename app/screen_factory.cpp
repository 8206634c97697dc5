/*
 * Turns a screen number into a new top-level screen. Make handles the fixed screens in a switch,
 * falls through to the extras presets, and gives null for anything else; Create then binds the
 * result to the game. The presets write into the save state before the menu is built, so Make
 * needs the state that Create takes from the game.
 */
#include "app/screen_factory.h"

#include <new>

#include "app/relay_scene.h"
#include "engine/game_state.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "screens/dic_contents_scene.h"
#include "screens/dic_word_scene.h"
#include "screens/logo_scene.h"
#include "screens/main_menu_scene.h"
#include "screens/mode_menu.h"
#include "screens/notice_scene.h"
#include "screens/title_scene.h"

namespace {

CSceneBase* Make(int id, CGameState* state) {
    switch (id) {
        case kScreenLogo:
            return new (std::nothrow) CLogoScene();
        case kScreenNotice:
            return new (std::nothrow) CNoticeScene();
        case kScreenTitle:
            return new (std::nothrow) CTitleScene();
        case kScreenMainMenu:
            return new (std::nothrow) CMainMenuScene();
        case kScreenExtras:
            return new (std::nothrow) CModeMenu();
        case kScreenDicWord:
            return new (std::nothrow) CDicWordScene();
        case kScreenDicContents:
            return new (std::nothrow) CDicContentsScene();
        case kScreenRelayGame:
        case kScreenRelaySceneReplay:
        case kScreenRelayAnimeReplay:
            // Each relay number maps to its host by one fixed offset; with the header's numbers,
            // relay 18 plus 3 gives host 21.
            return new (std::nothrow) CRelayScene(id + (kScreenGame - kScreenRelayGame));
        case kScreenGame:
        case kScreenGameSceneReplay:
        case kScreenGameAnimeReplay:
            return new (std::nothrow) CGameSceneHost(id);
        default:
            break;
    }
    // This is reached only for numbers the switch did not handle, and the first preset with a
    // matching id wins.
    for (const ExtrasPreset& preset : kExtrasPresets) {
        if (preset.id != id) continue;
        // Written before the menu exists, so that its constructor and Start see them.
        if (state) {
            // Slot 0 takes the page. Slot 4 is written only for a non-negative mode flag, so a
            // negative flag leaves the value already stored there.
            state->SetValue(0, preset.page);
            if (preset.modeFlag >= 0) state->SetValue(4, preset.modeFlag);
        }
        return new (std::nothrow) CModeMenu();
    }
    // An unknown number leaves the state untouched.
    return nullptr;
}

}  // namespace

CScene* CScreenFactory::Create(int id) {
    // With no game there is no state, so a preset still builds a menu but writes nothing first.
    CSceneBase* scene = Make(id, m_Game ? m_Game->GetGameState() : nullptr);
    // SetGame is skipped when Make gave null, whether for an unknown number or a failed
    // allocation.
    if (scene) scene->SetGame(m_Game);
    return scene;
}
