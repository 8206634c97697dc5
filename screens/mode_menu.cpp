#include "screens/mode_menu.h"

#include "engine/game_state.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"

CModeMenu::CModeMenu() : CPlaceholderScene(kScreenExtras) {}

void CModeMenu::Start(CSurfaceBase*) {
    CGameState* state = m_Game ? m_Game->GetGameState() : nullptr;
    if (!state) return;
    if (const int id = m_Game->GetSceneSwitcher() ? m_Game->GetSceneSwitcher()->GetCurrentId() : 0)
        GetCard().SetTitle("Screen " + std::to_string(id) + ": " + GetScreenName(id));
    m_Page = state->GetValue(0);
    m_ModeFlag = state->GetValue(4);
    GetCard().SetSubtitle("page " + std::to_string(m_Page) + ", mode " + std::to_string(m_ModeFlag));
    // The replay pages start a replay in the in-game host, keeping the page
    // on the return stack so that the replay comes back to it.
    const bool sceneReplay = m_Page == 5, animeReplay = m_Page == 8;
    if (sceneReplay || animeReplay) {
        GetCard().AddLink("回想を再生 (play a replay)", [this, animeReplay] {
            CGameState* s = m_Game->GetGameState();
            s->SetValue(1, 0);
            s->SetValue(180, 1);
            s->SetValue(177, animeReplay ? 1 : 0);
            m_Game->GetSceneManager()->StartTransition(2, 15);
            m_Game->GetSceneSwitcher()->CallSceneKeeping(animeReplay ? kScreenRelayAnimeReplay
                                                                     : kScreenRelaySceneReplay);
        });
    }
    AddReturn();
}
