/*
 * Fills its rectangle with one colour, clipped to the area being drawn. A CUpdateRegion collects
 * the old and new areas touched by SetRect and SetColor until the next Draw clears it, so the
 * caller can redraw them.
 */
#include "graphics/color_fill_part.h"

#include "graphics/rect.h"
#include "graphics/surface_base.h"

void CColorFillPart::_Fill(CSurfaceBase* target, const RECT& clip) {
    RECT r;
    if (target && IntersectRect(&r, &m_Rect, &clip)) target->FillRect(m_Color, r.left, r.top, r.right, r.bottom);
}

void CColorFillPart::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    _Fill(target, MakeRect(left, top, right, bottom));
    // Only Draw clears the dirty areas; DrawAll leaves them.
    m_Region.Clear();
}

void CColorFillPart::DrawAll(CSurfaceBase* target) { _Fill(target, kScreenRect); }

void CColorFillPart::GetDirtyRect(RECT& rect, int index) {
    // An index the region does not have yields an empty rectangle.
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

void CColorFillPart::SetRect(int left, int top, int right, int bottom) {
    // The old area is marked too, so whatever it used to cover is redrawn.
    m_Region.Add(m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
    m_Rect = MakeRect(left, top, right, bottom);
    m_Region.Add(m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
}

void CColorFillPart::SetColor(COLORREF color) {
    m_Color = color;
    m_Region.Add(m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
}
