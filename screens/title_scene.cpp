#include "screens/title_scene.h"

#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"

CTitleScene::CTitleScene() : CPlaceholderScene(kScreenTitle) {
    GetCard().AddLink("スタート (main menu)", [this] {
        if (!m_Game || !m_Game->GetSceneSwitcher()) return;
        if (CSoundManager* sound = m_Game->GetSoundManager()) sound->FadeOut(35, 500);
        m_Game->GetSceneManager()->StartTransition(2, 20);
        m_Game->GetSceneSwitcher()->RequestScene(kScreenMainMenu);
    });
}
