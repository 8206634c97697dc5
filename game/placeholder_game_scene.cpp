#include "game/placeholder_game_scene.h"

#include "game/game_app.h"
#include "game/game_scene_host.h"

// Shows a card for an in-game scene type, using the colour three places past the screen of the
// same number. Its one link asks the host to return to the flow.
CPlaceholderGameScene::CPlaceholderGameScene(int type, std::string subtitle)
    : m_Type(type),
      m_Card("In-game " + std::to_string(type) + ": " + GetGameSceneName(type), std::move(subtitle),
             PlaceholderColour(type + 3)) {
    // The flow scene itself gets no link, so clicks on it do nothing.
    if (type != kGameSceneFlow)
        m_Card.AddLink("フローへ (flow)", [this] {
            if (m_Host) m_Host->ReturnToFlow();
        });
}

CGameApp* CPlaceholderGameScene::_Game() const { return m_Host ? m_Host->GetGame() : nullptr; }

void CPlaceholderGameScene::Update(CSurfaceBase*) { m_Card.Update(_Game()); }

void CPlaceholderGameScene::Draw(CSurfaceBase* target) { m_Card.Draw(target); }
