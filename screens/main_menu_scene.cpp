#include "screens/main_menu_scene.h"

#include "engine/game_state.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"

CMainMenuScene::CMainMenuScene() : CPlaceholderScene(kScreenMainMenu, "項目をクリック (click an item)") {
    GetCard().AddLink("はじめから (new game)", [this] {
        if (!m_Game || !m_Game->GetSceneSwitcher()) return;
        if (CGameState* state = m_Game->GetGameState()) state->Reset();
        m_Game->SetHeroineClicks(0);
        m_Game->GetSceneSwitcher()->RequestScene(kScreenGame);
    });
    AddCall("つづきから (load)", kScreenLoadOnly);
    AddCall("用語辞典 (dictionary)", kScreenDicWord);
    for (int id = kScreenEventGallery; id <= kScreenAnimeReplay; ++id) AddCall(GetScreenName(id), id);
    AddRequest("タイトルへ (title)", kScreenTitle);
}
