/*
 * Shows a card for a screen id. Subclasses add links that ask the game's scene switcher to request
 * a screen, call a screen or return from one.
 */
#include "game/placeholder_scene.h"

#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"

CPlaceholderScene::CPlaceholderScene(int id, std::string subtitle)
    : m_Id(id),
      m_Card("Screen " + std::to_string(id) + ": " + GetScreenName(id), std::move(subtitle), PlaceholderColour(id)) {}

void CPlaceholderScene::Update(CSurfaceBase*) { m_Card.Update(m_Game); }

void CPlaceholderScene::Draw(CSurfaceBase* target) { m_Card.Draw(target); }

void CPlaceholderScene::AddRequest(std::string label, int id) {
    // Each link captures this and does nothing while m_Game is unset or has no scene switcher.
    m_Card.AddLink(std::move(label), [this, id] {
        if (CSceneSwitcher* switcher = m_Game ? m_Game->GetSceneSwitcher() : nullptr) switcher->RequestScene(id);
    });
}

void CPlaceholderScene::AddCall(std::string label, int id) {
    m_Card.AddLink(std::move(label), [this, id] {
        if (CSceneSwitcher* switcher = m_Game ? m_Game->GetSceneSwitcher() : nullptr) switcher->CallScene(id);
    });
}

void CPlaceholderScene::AddReturn(std::string label) {
    m_Card.AddLink(std::move(label), [this] {
        CSceneSwitcher* switcher = m_Game ? m_Game->GetSceneSwitcher() : nullptr;
        if (!switcher) return;
        // When the return stack is empty, the title screen is requested instead.
        if (switcher->GetReturnStackSize() > 0)
            switcher->ReturnScene();
        else
            switcher->RequestScene(kScreenTitle);
    });
}
