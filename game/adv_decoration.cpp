/*
 * Runs four flip-book groups over one widget. The constructor shows each group's first picture,
 * and Update moves a group on once its tick count passes its threshold.
 */
#include "game/adv_decoration.h"

CAdvDecoration::CAdvDecoration() {
    for (const DecorationGroup& group : kDecorationGroups) {
        for (int i = 0; i < group.cells; ++i) {
            CFrameWidget& image = m_Images[group.first + i];
            image.LoadImage(kDecorationImages[group.first + i], false);
            image.SetPosition(0, 0);
            image.SetAlpha(i == 0 ? 256 : 0);
        }
    }
    for (CFrameWidget& image : m_Images) m_Widget.AddChild(&image);
}

CAdvDecoration::~CAdvDecoration() { m_Widget.RemoveAllChildren(); }

void CAdvDecoration::Update() {
    for (int g = 0; g < kGroups; ++g) {
        const DecorationGroup& group = kDecorationGroups[g];
        // Threshold 2 moves group A on every third update, so its four cells turn in 12 updates.
        if (++m_Tick[g] <= group.threshold) continue;
        m_Tick[g] = 0;
        m_Cell[g] = (m_Cell[g] + 1) % group.cells;
        for (int i = 0; i < group.cells; ++i) m_Images[group.first + i].SetAlpha(i == m_Cell[g] ? 256 : 0);
    }
    m_Widget.Update();
}
