/*
 * CScreen owns the DirectDraw primary surface, a system-memory back buffer of kWidth by kHeight,
 * and a GDI presenter, and it registers as a message handler so window messages keep its client
 * rectangle and state flags current. PresentRect and PresentDirty hand rectangles to
 * CGdiScreenPresenter::Present. Present first reads the flags the screen keeps (return pending,
 * leave requested, needs restore) and acts on them, and only then copies pixels. OnMessage and
 * SetMode set those flags, and Present clears them. PresentRect and SetMode both take m_Lock, and
 * Present may call SetMode from inside PresentRect.
 */
#include "graphics/screen.h"

#include "engine/app_interface.h"
#include "engine/app_manager.h"
#include "engine/app_window.h"
#include "platform/system.h"
#include "platform/window.h"

CScreen::CScreen() {
    m_Region.Clear();
    m_PresentEnabled = true;
    _Initialize();
}

CScreen::~CScreen() { _Shutdown(); }

void CScreen::_Initialize() {
    CAppManager::AddMessageHandler(this);
    m_Depth = 0;
    m_LeaveRequest = m_MinimizedFromFullScreen = m_ReturnPending = false;
    m_NeedsRestore = false;
    m_Hwnd = CAppManager::GetHWnd();
    // The style saved here is what _SetDisplayMode gives the window back when it returns to window
    // mode.
    m_SavedStyle = static_cast<DWORD>(GetWindowLongPtrA(m_Hwnd, GWL_STYLE));
    m_Primary = std::make_unique<CSurface>();
    // A size of 0 by 0 makes CSurface::Create build the primary surface instead of an offscreen
    // one.
    m_Primary->Create(nullptr, 0, 0, false, false, 0);
    m_BackBuffer = std::make_unique<CSurface>();
    m_BackBuffer->Create(nullptr, kWidth, kHeight, false, true, 0);
    m_Region.Clear();
    _ReadClientRect();
    // The presenter comes last; until it exists, PresentRect returns true without showing
    // anything.
    m_Presenter = std::make_unique<CGdiScreenPresenter>(this);
}

void CScreen::_Shutdown() {
    // The surfaces go before the presenter, and the screen stops receiving messages only after
    // everything it owns is gone.
    m_BackBuffer.reset();
    m_Primary.reset();
    m_Presenter.reset();
    CAppManager::RemoveMessageHandler(this);
}

// Converts the client area's two corners to screen coordinates; a 640x480 client area whose origin
// is at screen point (100, 50) gives {100, 50, 740, 530}.
void CScreen::_ReadClientRect() {
    RECT r{0, 0, 0, 0};
    GetClientRect(m_Hwnd, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(m_Hwnd, &a);
    ClientToScreen(m_Hwnd, &b);
    m_ClientRect = RECT{a.x, a.y, b.x, b.y};
}

bool CScreen::PresentRect(int left, int top, int right, int bottom) {
    CCriticalLock lock(m_Lock);
    // With no presenter, callers are told the frame was shown, so they do not redraw.
    if (!m_Presenter) return true;
    return m_Presenter->Present(RECT{left, top, right, bottom});
}

bool CScreen::PresentDirty() {
    bool ok = true;
    RECT r;
    // GetRect is called with rising indices until it reports no more. One failed rectangle makes
    // the result false, but the remaining rectangles are still presented and the region is cleared
    // anyway.
    for (int i = 0; m_Region.GetRect(&r, i); ++i)
        if (!PresentRect(r.left, r.top, r.right, r.bottom)) ok = false;
    m_Region.Clear();
    return ok;
}

int CScreen::SetMode(int depth) {
    CCriticalLock lock(m_Lock);
    // Asking for the current mode returns at once, with no pause and no surface restore.
    if (depth == m_Depth) return m_Depth;
    _SetDisplayMode(depth);
    Sleep(200);
    // The flag is left set, so the next Present also restores, once the window is active.
    if (m_NeedsRestore) CSurface::RestoreAllSurfaces();
    return m_Depth;
}

// Tries the requested depth, then falls back. From 32 asking for 16: 16 fails, next is 0, which
// differs from 32, so the loop continues with depth 0 and takes the window-mode branch. From
// window mode asking for 24: 24, 32 and 16 all fail, next is 0, which equals m_Depth, so the
// window level and frame are put back.
void CScreen::_SetDisplayMode(int depth) {
    CAppInterface* app = CAppManager::GetApp();
    CAppWindow* window = app ? app->GetWindow() : nullptr;
    while (depth != m_Depth) {
        if (depth == 0) {
            if (window) window->HideMenuWindow();
            m_Changer.ChangeDisplay(0, 0, 0);
            if (window) window->SetFrame(m_SavedStyle, true, 0, 0, true);
            m_Depth = 0;
            m_NeedsRestore = true;
            return;
        }
        // The window becomes a bare popup before each full-screen attempt.
        if (window) window->SetFrame(WS_POPUP | WS_VISIBLE, false, 0, 0, false);
        if (m_Changer.ChangeDisplay(depth, 0, 0)) {
            m_Depth = depth;
            m_NeedsRestore = true;
            return;
        }
        // The next depth to try: 24 -> 32 -> 16 -> window mode.
        int next = depth == 24 ? 32 : depth == 32 ? 16 : 0;
        if (next == m_Depth) {
            // Back where we started: window mode gets its level, frame and menu back.
            if (m_Depth == 0) {
                m_Changer.ChangeDisplay(0, 0, 0);
                if (window) window->SetFrame(m_SavedStyle, true, 0, 0, true);
            }
            return;
        }
        depth = next;
    }
}

// Passing true asks for video memory, and _CreateOffscreen falls back to system memory if that
// fails; the flag makes the next Present restore surfaces.
void CScreen::RecreateBackBuffer(bool videoMemory) {
    m_BackBuffer->Create(nullptr, kWidth, kHeight, false, !videoMemory, 0);
    m_NeedsRestore = true;
}

LRESULT CScreen::OnMessage(HWND, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        // WM_MOVE returns 1; every other message returns 0.
        case WM_MOVE: _ReadClientRect(); return 1;
        case WM_SIZE:
            if (wParam == SIZE_RESTORED) m_NeedsRestore = true;
            return 0;
        case WM_ACTIVATE:
            // A nonzero low word means the window was activated rather than deactivated.
            if (LOWORD(wParam) != 0) m_NeedsRestore = true;
            return 0;
        case WM_SYSKEYUP:
            // Releasing Alt+Tab while in full screen minimises the window.
            if (wParam == static_cast<WPARAM>(VK_TAB) && m_Depth != 0) {
                if (CAppInterface* app = CAppManager::GetApp())
                    if (CAppWindow* window = app->GetWindow()) window->Minimize();
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before comparing.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                // Minimising remembers the full-screen depth and drops to window mode. A later
                // restore sets m_ReturnPending only when the minimise came from full screen, and
                // Present then performs the switch back.
                m_SavedDepth = m_Depth;
                m_MinimizedFromFullScreen = true;
                m_ReturnPending = false;
                SetMode(0);
            } else if ((wParam & 0xFFF0) == SC_RESTORE) {
                if (m_SavedDepth != 0 && m_MinimizedFromFullScreen) m_ReturnPending = true;
                m_MinimizedFromFullScreen = false;
            }
            return 0;
        default: return 0;
    }
}

// True means the frame was shown or there is nothing to show; false means the scene must draw
// again. Pending requests are handled in order: a return to full screen, then a leave request
// (SetMode(0), false), then a surface restore.
bool CGdiScreenPresenter::Present(const RECT& rect) {
    CAppInterface* app = CAppManager::GetApp();
    CAppWindow* window = app ? app->GetWindow() : nullptr;
    HWND hwnd = app ? app->GetHWnd() : nullptr;
    if (!window || !hwnd || window->IsMinimized() || !m_Screen->IsPresentationEnabled()) return true;
    if (m_Screen->IsReturnPending()) {
        m_Screen->ClearReturnPending();
        m_Screen->SetMode(m_Screen->GetSavedDepth());
        return true;
    }
    if (m_Screen->IsLeaveRequested()) {
        m_Screen->ClearLeaveRequest();
        m_Screen->SetMode(0);
        return false;
    }
    if (m_Screen->NeedsRestore()) {
        // Restoring waits until the window is active; until then frames are skipped but reported
        // as shown.
        if (!window->IsActive()) return true;
        CSurface::RestoreAllSurfaces();
        m_Screen->SetNeedsRestore(false);
        return false;
    }
    CSurface* back = m_Screen->GetBackBuffer();
    CSurface* primary = m_Screen->GetPrimary();
    // A missing, invalid or lost surface is only flagged here; the next call restores it.
    if (!back || !primary || !back->IsValid() || !primary->IsValid() || primary->IsLost()) {
        m_Screen->SetNeedsRestore(true);
        return true;
    }
    if (m_Screen->GetMode() != 0 && window->HasMenu()) {
        POINT p{0, 0};
        GetCursorPos(&p);
        // The menu appears when the pointer is in the top 2 pixels and stays until the pointer
        // moves below the menu's height. With a menu height of 20, y = 10 keeps a shown menu shown
        // but does not bring up a hidden one.
        int limit = m_MenuShown ? window->GetMenuHeight() : 2;
        if (p.y < limit) {
            window->ShowMenuWindow();
            m_MenuShown = true;
        } else {
            window->HideMenuWindow();
            m_MenuShown = false;
        }
    }
    back->Lock();
    BYTE* pixels = back->GetPixels();
    int width = 0, height = 0;
    back->GetSize(width, height);
    bool shown = pixels && PresentToWindow(hwnd, pixels, back->GetPitch(), back->GetPixelFormat(), width, height, rect);
    back->Unlock();
    // A failed copy still reports true; the restore it asks for happens on a later call.
    if (!shown) m_Screen->SetNeedsRestore(true);
    return true;
}
