// The stand-in of a screen whose own code is still to come: it shows its number
// and name, and a click goes where the screen would go.
#pragma once

#include <string>

#include "game/placeholder_card.h"
#include "game/scene_base.h"

class CPlaceholderScene : public CSceneBase {
public:
    // The card shows "Screen <id>: <name>".
    explicit CPlaceholderScene(int id, std::string subtitle = "クリックで次へ (click to go on)");

    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;

    int GetId() const { return m_Id; }
    CPlaceholderCard& GetCard() { return m_Card; }

protected:
    // Links of the usual moves between screens.
    void AddRequest(std::string label, int id);
    void AddCall(std::string label, int id);
    // Back to the screen that called this one (the title when none did).
    void AddReturn(std::string label = "戻る (back)");

private:
    int m_Id;
    CPlaceholderCard m_Card;
};
