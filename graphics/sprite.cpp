/*
 * CSprite drives a CFrameWidget. It picks which cell of the image grid the widget's source
 * rectangle covers and sizes the destination to one cell. A cross-fade or overlay is drawn as two
 * passes through the widget with the cell and alpha swapped in between, then put back.
 */
#include "graphics/sprite.h"

#include "graphics/surface_base.h"

void CSprite::_AfterImage(int columns, int rows) {
    // A count of 0 becomes 1 so SetCell and SetPosition never divide by zero. Negative counts are
    // kept, and both of those methods then do nothing.
    m_Columns = columns == 0 ? 1 : columns;
    m_Rows = rows == 0 ? 1 : rows;
    m_FadeMode = kNoFade;
    SetPosition(0, 0);
    SetCell(0, 0);
}

void CSprite::SetImage(CSurfaceBase* image, int columns, int rows) {
    m_Frame.SetImage(image);
    _AfterImage(columns, rows);
}

bool CSprite::Load(const std::string& name, int columns, int rows, bool colorKey) {
    const bool ok = m_Frame.LoadImage(name, colorKey);
    _AfterImage(columns, rows);
    return ok;
}

void CSprite::SetCell(int column, int row) {
    if (m_Columns < 0 || m_Rows < 0) return;
    int w = 0, h = 0;
    m_Frame.GetImageSize(w, h);
    // Each edge comes from the cell index times the size, divided by the count, so neighbouring
    // cells share edges even when the size does not divide evenly. For a 256x64 image in a 4x2
    // grid, cell (1, 1) is the source (64, 32)-(128, 64).
    m_Frame.SetSourceRect(column * w / m_Columns, row * h / m_Rows, (column + 1) * w / m_Columns,
                          (row + 1) * h / m_Rows);
    m_Column = column;
    m_Row = row;
}

void CSprite::SetPosition(int x, int y) {
    if (m_Columns < 0 || m_Rows < 0) return;
    int w = 0, h = 0;
    m_Frame.GetImageSize(w, h);
    m_Frame.SetDestRect(x, y, x + w / m_Columns, y + h / m_Rows);
}

// Writes the destination rectangle back unchanged, so the widget handles a destination change
// under the new fade state.
void CSprite::_TouchDest() {
    RECT d;
    m_Frame.GetDestRect(d);
    m_Frame.SetDestRect(d.left, d.top, d.right, d.bottom);
}

void CSprite::StartCellFade(int column, int row, int level) {
    m_FadeColumn = column;
    m_FadeRow = row;
    m_FadeLevel = level;
    m_FadeMode = kCrossFade;
    _TouchDest();
}

void CSprite::StartCellOverlay(int column, int row, int level) {
    m_FadeColumn = column;
    m_FadeRow = row;
    m_FadeLevel = level;
    m_FadeMode = kOverlay;
    _TouchDest();
}

void CSprite::StopCellFade() {
    m_FadeMode = kNoFade;
    _TouchDest();
}

void CSprite::GetCellSize(int& width, int& height) {
    RECT s;
    m_Frame.GetSourceRect(s);
    width = s.right - s.left;
    height = s.bottom - s.top;
}

CFrameWidget* CSprite::GetLoadedFrame() {
    CSurfaceBase* image = m_Frame.GetImage();
    return image && image->IsValid() ? &m_Frame : nullptr;
}

template <class DrawFn>
void CSprite::_DrawFaded(DrawFn draw) {
    const int alpha = m_Frame.GetAlpha();
    const int column = m_Column, row = m_Row;
    const int level = m_FadeLevel;
    // With alpha 256 and level 64, a cross-fade draws the current cell at 192 and the fade cell at
    // 64; an overlay draws the current cell at 256, then the fade cell at 64.
    m_Frame.SetAlpha(m_FadeMode == kCrossFade ? (256 - level) * alpha / 256 : alpha);
    draw();
    // SetCell overwrites m_Column and m_Row, which is why they were saved above and restored after
    // the second pass.
    SetCell(m_FadeColumn, m_FadeRow);
    m_Frame.SetAlpha(alpha * level / 256);
    draw();
    SetCell(column, row);
    m_Frame.SetAlpha(alpha);
}

void CSprite::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    if (m_FadeMode == kNoFade) {
        m_Frame.Draw(target, left, top, right, bottom);
        return;
    }
    _DrawFaded([&] { m_Frame.Draw(target, left, top, right, bottom); });
    // Switching cells and opacities for the two passes marked the area again.
    m_Frame.GetRegion().Clear();
}

void CSprite::DrawAll(CSurfaceBase* target) {
    if (m_FadeMode == kNoFade) {
        m_Frame.DrawAll(target);
        return;
    }
    // DrawAll keeps the dirty rectangles as they were before the two passes.
    const CUpdateRegion kept = m_Frame.GetRegion();
    _DrawFaded([&] { m_Frame.DrawAll(target); });
    m_Frame.GetRegion() = kept;
}
