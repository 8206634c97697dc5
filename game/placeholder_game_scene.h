// The stand-in of an in-game scene whose own code is still to come: it shows
// its type and name and goes back to the flow controller on a click, as every
// story scene does when it is done.
#pragma once

#include "game/game_scene.h"
#include "game/placeholder_card.h"

class CGameApp;

class CPlaceholderGameScene : public CGameScene {
public:
    explicit CPlaceholderGameScene(int type, std::string subtitle = "クリックでフローへ (click: back to the flow)");

    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;

    int GetType() const { return m_Type; }
    CPlaceholderCard& GetCard() { return m_Card; }

protected:
    CGameApp* _Game() const;

private:
    int m_Type;
    CPlaceholderCard m_Card;
};
