/*
 * Draws a software cursor over a fixed 640x480 screen. SetPosition copies the screen area under
 * the cursor into m_Background, Draw blits the current frame of the picture there, and
 * RestoreBackground puts the copied area back. SetPosition has to run before Draw on the same
 * screen contents for the copy to hold what Draw covers. OnMessage and the position test switch to
 * the host cursor outside the picture or while the window is inactive.
 */
#include "graphics/mouse_cursor.h"

#include <algorithm>

#include "engine/app_manager.h"
#include "platform/window.h"

// The background copy is created only when the picture loaded with a non-zero size.
CMouseCursor::CMouseCursor(const std::string& imagePath, int frameCount) {
    CAppManager::AddMessageHandler(this);
    _ShowSystemCursor(false);
    m_Image = std::make_unique<CSurface>();
    if (!m_Image->Load(imagePath, true, true, 0)) m_Image.reset();
    if (m_Image) m_Image->GetSize(m_Width, m_Height);
    m_Background = std::make_unique<CSurface>();
    if (m_Width > 0 && m_Height > 0) {
        m_Background->Create(nullptr, m_Width, m_Height, false, true, 0);
        m_Background->Fill(0);
    }
    m_FrameCount = std::max(frameCount, 1);
    m_Frame = 0;
}

CMouseCursor::~CMouseCursor() {
    m_Image.reset();
    m_Background.reset();
    _ShowSystemCursor(true);
    CAppManager::RemoveMessageHandler(this);
}

// The last requested state is kept, so the counting Windows ShowCursor is called once per change
// and its counter moves by at most one.
void CMouseCursor::_ShowSystemCursor(bool show) {
    if (show == m_SystemShown) return;
    ShowCursor(show ? TRUE : FALSE);
    m_SystemShown = show;
}

// Clamping keeps GetSourceRect inside the picture, and frame 0 means hidden.
void CMouseCursor::SetFrame(int frame) { m_Frame = std::clamp(frame, 0, m_FrameCount); }

void CMouseCursor::SetFrameCount(int count) {
    m_FrameCount = std::max(count, 1);
    if (m_Frame > m_FrameCount) m_Frame = m_FrameCount;
}

// Frames split the height by integer division. With a height of 96 and 3 frames, frame 2 covers
// rows 32 to 64.
RECT CMouseCursor::GetSourceRect() {
    if (!m_Image || m_Frame == 0) return RECT{0, 0, 0, 0};
    if (m_FrameCount == 1) return RECT{0, 0, m_Width, m_Height};
    return RECT{0, m_Height * (m_Frame - 1) / m_FrameCount, m_Width, m_Height * m_Frame / m_FrameCount};
}

// The height is one frame's share: with a height of 96 and 3 frames the rectangle is 32 rows tall,
// placed at (m_X, m_Y) and not clipped.
RECT CMouseCursor::GetDestRect() {
    int h = m_FrameCount == 1 ? m_Height : m_Height / m_FrameCount;
    return RECT{m_X, m_Y, m_X + m_Width, m_Y + h};
}

// The clipped rectangle's top-left matches (0, 0) of the background copy, so saving and restoring
// use the same area.
RECT CMouseCursor::_ClippedDest() {
    RECT r = GetDestRect();
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, 640);
    r.bottom = std::min<LONG>(r.bottom, 480);
    return r;
}

void CMouseCursor::SetPosition(CSurfaceBase* screen, int x, int y) {
    // This runs before the early return, so the host cursor follows activity and bounds even when
    // there is no screen.
    _ShowSystemCursor(!(m_Active && x >= 0 && x < 640 && y >= 0 && y < 480));
    m_X = x;
    m_Y = y;
    if (!screen || !m_Background->IsValid()) return;
    RECT r = _ClippedDest();
    if (r.right <= r.left || r.bottom <= r.top) return;
    RECT to{0, 0, r.right - r.left, r.bottom - r.top};
    m_Background->Blt(to, screen, r, to);
}

void CMouseCursor::Draw(CSurfaceBase* screen) {
    // Nothing is drawn while the host cursor shows.
    if (!screen || !m_Image || m_Frame == 0 || m_SystemShown) return;
    screen->Blt(GetDestRect(), m_Image.get(), GetSourceRect(), RECT{0, 0, 640, 480});
}

void CMouseCursor::RestoreBackground(CSurfaceBase* screen) {
    if (!screen || !m_Background->IsValid()) return;
    RECT r = _ClippedDest();
    if (r.right <= r.left || r.bottom <= r.top) return;
    screen->Blt(r, m_Background.get(), RECT{0, 0, r.right - r.left, r.bottom - r.top}, RECT{0, 0, 640, 480});
}

// The low word of WM_ACTIVATE is 0 on deactivation. Mouse moves over the frame show the host
// cursor and moves in the client area hide it, without the 640x480 test that SetPosition makes.
LRESULT CMouseCursor::OnMessage(HWND, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_ACTIVATE:
            m_Active = LOWORD(wParam) != 0;
            _ShowSystemCursor(!m_Active);
            break;
        case WM_NCMOUSEMOVE: _ShowSystemCursor(true); break;
        case WM_MOUSEMOVE: _ShowSystemCursor(false); break;
        default: break;
    }
    return 0;
}
