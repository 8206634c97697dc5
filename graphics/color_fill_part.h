// A rectangle filled with one colour: a plain backdrop.
#pragma once

#include "graphics/display_part.h"
#include "graphics/update_region.h"

class CColorFillPart : public CDisplayPart {
public:
    void Update() override {}
    // Fills the part of the rectangle inside the given one.
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override { return m_Region.GetCount(); }
    void GetDirtyRect(RECT& rect, int index) override;

    // Both mark the old and the new area for redrawing.
    void SetRect(int left, int top, int right, int bottom);
    void SetColor(COLORREF color);
    const RECT& GetRect() const { return m_Rect; }
    COLORREF GetColor() const { return m_Color; }

private:
    void _Fill(CSurfaceBase* target, const RECT& clip);

    RECT m_Rect{};
    COLORREF m_Color = 0;
    CUpdateRegion m_Region;
};
