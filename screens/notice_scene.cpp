/*
 * Shows the notice picture over a black fill, then runs a frame-counted state machine: wait, fade
 * the picture out, then ask for the title screen. State 0 arms the 180-frame wait. State 1 counts
 * it down, or ends it early on a click. States 2 and 3 run the fade.
 */
#include "screens/notice_scene.h"

#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "screens/logo_scene.h"

CNoticeScene::~CNoticeScene() { m_Widget.RemoveAllChildren(); }

void CNoticeScene::Start(CSurfaceBase*) {
    m_State = 0;
    m_Alpha = 0;
    m_Black.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_Black.SetColor(0);
    m_Widget.AddChild(&m_Black);
    m_Notice.LoadImage(kNoticeImage, false);
    m_Notice.SetPosition(0, 0);
    m_Notice.SetAlpha(256);
    m_Widget.AddChild(&m_Notice);
}

void CNoticeScene::Update(CSurfaceBase*) { Step(IsNewClick(m_Game, 1)); }

void CNoticeScene::Step(bool click) {
    m_Widget.Update();
    switch (m_State) {
        case 0:
            m_Wait = 180;
            m_State = 1;
            break;
        case 1:
            --m_Wait;
            if (m_Wait <= 0 || click) m_State = 2;
            break;
        case 2:
            m_Alpha = 256;
            m_State = 3;
            break;
        case 3:
            m_Alpha -= 8;
            m_Notice.SetAlpha(m_Alpha);
            // From 256 in steps of 8, the alpha reaches 0 after 32 frames.
            if (m_Alpha <= 0) m_State = 4;
            break;
        case 4:
            // Both the manager and the switcher come from the game; without a game or a switcher
            // the scene stays in state 4.
            if (m_Game && m_Game->GetSceneSwitcher()) {
                m_Game->GetSceneManager()->StartTransition(2, 30);
                m_Game->GetSceneSwitcher()->RequestScene(kScreenTitle);
            }
            break;
        default:
            break;
    }
}

void CNoticeScene::Draw(CSurfaceBase* target) { m_Widget.DrawDirty(target); }

void CNoticeScene::Restore(CSurfaceBase* target) { m_Widget.DrawAll(target); }
