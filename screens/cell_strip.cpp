/*
 * Holds a picture of equal cells side by side, moves to the next cell every m_FramesPerCell calls
 * to Tick, and blits only the current cell's slice.
 */
#include "screens/cell_strip.h"

bool CCellStrip::Load(const std::string& name) {
    m_Image.Release();
    return m_Image.Load(name, true, true, 0);
}

void CCellStrip::Tick() {
    if (++m_Tick < m_FramesPerCell) return;
    m_Tick = 0;
    // With three cells, the cell goes 0, 1, 2 and then wraps to 0.
    if (++m_Cell >= m_Cells) m_Cell = 0;
}

RECT CCellStrip::CellRect() {
    int w = 0, h = 0;
    if (m_Image.IsValid()) m_Image.GetSize(w, h);
    if (w <= 0 || h <= 0 || m_Cells <= 0) return RECT{};
    // Integer division: a picture 100 pixels wide with three cells gives 33-pixel cells, and the
    // last column is never shown.
    const int cellW = w / m_Cells;
    return RECT{cellW * m_Cell, 0, cellW * m_Cell + cellW, h};
}

void CCellStrip::Draw(CSurfaceBase* target, int x, int y) {
    const RECT src = CellRect();
    if (!target || src.right <= src.left) return;
    const RECT dst{x, y, x + (src.right - src.left), y + src.bottom};
    target->Blt(dst, &m_Image, src, m_Clip);
}
