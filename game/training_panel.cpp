/*
 * Draws a trainee window's inner widget into an off-screen window image, then puts that image on
 * the target, and keeps the window's dirty region in screen coordinates. Each change of frame,
 * place or alpha adds the window's rectangle to the region; frame and place add it both before and
 * after the change, so the area left behind is repainted too. Dirty queries first pull in the
 * inner widget's rectangles, and Draw paints inside the clip, then clears the region.
 */
#include "game/training_panel.h"

#include "graphics/rect.h"
#include "graphics/surface.h"

bool CTrainingPanel::SetFrameImage(const std::string& file) {
    // The old rectangle is added before the size is reset, so a smaller or failed frame still
    // repaints its old area.
    m_Region.Add(m_X, m_Y, m_X + m_Width, m_Y + m_Height);
    m_Frame = std::make_unique<CSurface>();
    m_Window = std::make_unique<CSurface>();
    m_Width = m_Height = 0;
    // After a failed load both images are gone and the size is 0, so the window draws nothing.
    if (!m_Frame->Load(file, false, true, 0)) {
        m_Frame.reset();
        m_Window.reset();
        return false;
    }
    int w = 0, h = 0;
    m_Frame->GetSize(w, h);
    // When the window image cannot be made, the frame stays loaded but nothing draws.
    if (w <= 0 || h <= 0 || !m_Window->Create(nullptr, w, h, false, true, 0)) {
        m_Window.reset();
        return false;
    }
    m_Width = w;
    m_Height = h;
    // Only a frame with an alpha plane shapes the window.
    if (m_Frame->GetKind() % 10 == kKindAlphaPlane)
        m_Window->CopyAlphaPlane(RECT{0, 0, w, h}, m_Frame.get(), RECT{0, 0, w, h});
    m_Region.Add(m_X, m_Y, m_X + m_Width, m_Y + m_Height);
    return true;
}

void CTrainingPanel::SetPosition(int x, int y) {
    m_Region.Add(m_X, m_Y, m_X + m_Width, m_Y + m_Height);
    m_X = x;
    m_Y = y;
    m_Region.Add(m_X, m_Y, m_X + m_Width, m_Y + m_Height);
}

void CTrainingPanel::SetAlpha(int alpha) {
    m_Alpha = alpha;
    m_Region.Add(m_X, m_Y, m_X + m_Width, m_Y + m_Height);
}

void CTrainingPanel::_Collect() {
    // The inner parts' rectangles, moved from the window onto the screen and
    // cut to the window.
    const int count = m_Inner.GetDirtyRectCount();
    for (int i = 0; i < count; ++i) {
        RECT r{};
        m_Inner.GetDirtyRect(r, i);
        // Window coordinates to screen: r (10, 10, 20, 20) in a window at (312, 8) becomes (322,
        // 18, 332, 28).
        RECT onScreen{r.left + m_X, r.top + m_Y, r.right + m_X, r.bottom + m_Y};
        RECT window = GetRect(), cut{};
        if (IntersectRect(&cut, &onScreen, &window)) m_Region.Add(cut.left, cut.top, cut.right, cut.bottom);
    }
}

int CTrainingPanel::GetDirtyRectCount() {
    _Collect();
    return m_Region.GetCount();
}

void CTrainingPanel::GetDirtyRect(RECT& rect, int index) {
    _Collect();
    // An index past the region gives an empty rectangle.
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

void CTrainingPanel::_Present(CSurfaceBase* target, const RECT& clip) {
    // An alpha of 0 or less hides the window.
    if (!target || !m_Window || m_Alpha <= 0) return;
    const RECT dst{m_X, m_Y, m_X + m_Width, m_Y + m_Height};
    const RECT src{0, 0, m_Width, m_Height};
    // Alpha 255 and up, including the default 256, draws without blending.
    if (m_Alpha < 255)
        target->BltAlpha(dst, m_Window.get(), src, clip, m_Alpha);
    else
        target->Blt(dst, m_Window.get(), src, clip);
}

void CTrainingPanel::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    if (m_Window) {
        const RECT clip{left, top, right, bottom}, window = GetRect();
        RECT cut{};
        if (IntersectRect(&cut, &clip, &window)) {
            // The screen clip is moved back into window coordinates for the inner parts.
            m_Inner.Draw(m_Window.get(), cut.left - m_X, cut.top - m_Y, cut.right - m_X, cut.bottom - m_Y);
            _Present(target, cut);
        }
    }
    // Cleared even without a window, so rectangles are not reported again on the next frame.
    m_Region.Clear();
}

void CTrainingPanel::DrawAll(CSurfaceBase* target) {
    if (!m_Window) return;
    // The frame's alpha plane is copied again before the full redraw, as in SetFrameImage.
    if (m_Frame && m_Frame->GetKind() % 10 == kKindAlphaPlane)
        m_Window->CopyAlphaPlane(RECT{0, 0, m_Width, m_Height}, m_Frame.get(), RECT{0, 0, m_Width, m_Height});
    m_Inner.DrawAll(m_Window.get());
    _Present(target, kScreenRect);
}
