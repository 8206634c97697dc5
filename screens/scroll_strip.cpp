/*
 * Lays out and draws a wrapping picture strip. Load replaces the picture and clears the mode,
 * Setup puts the strip at offset 0 at its top, Step lowers the offset by the speed and wraps it,
 * and _Layout turns the offset into one or two source and destination rectangles that Draw blits
 * inside the clip. Step does nothing while the mode is 0, so Setup has to run after Load.
 */
#include "screens/scroll_strip.h"

#include <algorithm>

bool CScrollStrip::Load(const std::string& name) {
    m_Image.Release();
    m_Mode = 0;
    return m_Image.Load(name, true, true, 0);
}

void CScrollStrip::Setup(int y) {
    m_Top = y;
    m_Offset = 0;
    _Layout();
}

void CScrollStrip::Step() {
    if (m_Mode == 0) return;
    int w = 0, h = 0;
    m_Image.GetSize(w, h);
    const int clipW = m_Clip.right - m_Clip.left;
    m_Offset -= m_Speed;
    // Once the tail would reach past the clip's right edge, the picture has
    // come round a whole period: one segment again.
    if (w >= clipW && m_Offset < 0 && -m_Offset >= clipW) {
        const int period = w - 1;
        m_Offset += period * ((-m_Offset - clipW) / period + 1);
    }
    _Layout();
}

void CScrollStrip::_Layout() {
    int w = 0, h = 0;
    if (m_Image.IsValid()) m_Image.GetSize(w, h);
    const int clipW = m_Clip.right - m_Clip.left;
    const int x0 = m_Clip.left;
    m_Src2 = m_Dst2 = RECT{};
    // A picture one column wide or less, with no height, or an empty clip leaves nothing to draw.
    if (w <= 1 || h <= 0 || clipW <= 0) {
        m_Mode = 0;
        return;
    }
    if (w < clipW) {
        // Narrower than the clip: the picture once, standing still, cut to the clip.
        m_Offset = 0;
        const int shown = std::min(w, clipW);
        m_Src = RECT{0, 0, shown, h};
        m_Dst = RECT{x0, m_Top, x0 + shown, m_Top + h};
        m_Mode = 1;
        return;
    }
    // From a non-negative offset, one window as wide as the clip starts at that column.
    if (m_Offset >= 0) {
        m_Src = RECT{m_Offset, 0, m_Offset + clipW, h};
        m_Dst = RECT{x0, m_Top, x0 + clipW, m_Top + h};
        m_Mode = 1;
        return;
    }
    // Width 101, clip 80, offset -10: the tail is source columns 90 to 101 at x0 to x0+11, and the
    // head is columns 0 to 70 at x0+10 to x0+80.
    const int o = m_Offset;
    m_Src2 = RECT{o + w - 1, 0, w, h};
    m_Dst2 = RECT{x0, m_Top, x0 + 1 - o, m_Top + h};
    m_Src = RECT{0, 0, clipW + o, h};
    m_Dst = RECT{x0 - o, m_Top, x0 + clipW, m_Top + h};
    m_Mode = 2;
}

void CScrollStrip::Draw(CSurfaceBase* target) {
    if (!target || m_Mode == 0) return;
    // The tail is drawn first, so the head's first column covers the tail's last one.
    if (m_Mode == 2) target->Blt(m_Dst2, &m_Image, m_Src2, m_Clip);
    target->Blt(m_Dst, &m_Image, m_Src, m_Clip);
}
