/*
 * Implements the full-screen window. Messages for the menu strip go to _OnStripMessage; all others
 * pass through the built-in handling, then OnUserMessage, then the hook dispatch, stopping at the
 * first nonzero result. A nonzero m_Depth means full screen. SetFullScreen hides the strip when
 * leaving full screen and hands the switch to _ChangeMode. Minimising from full screen saves the
 * depth in m_ReturnDepth and sets a flag, so a later maximise or restore returns to that depth.
 * Create and Destroy hold m_Lock.
 */
#include "update/full_screen_window.h"

#include "platform/direct_draw.h"
#include "platform/window_controls.h"
#include "update/change_display.h"
#include "update/system_utility.h"

namespace trevlin {

namespace {

// The fade window is only made, and ShowFade only acts, when GetWindowsVersion reports at least
// this value.
constexpr int kFadeVersion = 8;

// Messages of the menu strip that belong to the main window.
constexpr UINT kForwarded[] = {WM_CLOSE,       WM_NCLBUTTONUP, WM_NCRBUTTONUP, WM_NCMBUTTONUP, WM_COMMAND,
                               WM_SYSCOMMAND,  WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_RBUTTONDOWN,
                               WM_RBUTTONUP,   WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_MOUSEWHEEL};

// Casting to short keeps a pointer above the client area negative, so it compares below
// m_StripHeight instead of reading as a large value.
short HighWordSigned(LPARAM l) { return static_cast<short>((static_cast<DWORD>(l) >> 16) & 0xFFFF); }

}  // namespace

CFullScreenWindow::~CFullScreenWindow() { CFullScreenWindow::Destroy(); }

bool CFullScreenWindow::Create(const CWindowDesc& desc) {
    CCriticalLock lock(&m_Lock);
    // The first WM_ERASEBKGND after creation is left to the later handlers; every one after it
    // returns 1 and stops there.
    m_SkipErase = true;
    if (!_Create(desc)) return false;
    m_Active = true;
    return true;
}

void CFullScreenWindow::Destroy() {
    CCriticalLock lock(&m_Lock);
    // The display is returned to window mode before the windows go away.
    if (m_Window && m_Depth != 0) SetFullScreen(0);
    _DestroyExtras();
    _Destroy();
}

void CFullScreenWindow::_DestroyExtras() {
    if (m_Strip) {
        // The user data is cleared before destruction, so the strip's late messages no longer lead
        // to this object.
        SetWindowLongPtrA(m_Strip, GWL_USERDATA, 0);
        DestroyWindow(m_Strip);
    }
    if (m_Fade) DestroyWindow(m_Fade);
    m_Strip = m_Fade = nullptr;
    m_StripShown = m_StripActive = m_Active = m_MinimisedFromFullScreen = false;
    m_ReturnDepth = 0;
}

bool CFullScreenWindow::IsActive() {
    if (m_Depth != 0 && (m_Active || m_StripActive)) return true;
    return CWindow::IsActive();
}

LRESULT CFullScreenWindow::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_Strip && hwnd == m_Strip) return _OnStripMessage(hwnd, msg, wParam, lParam);
    // Zero means "not handled", so a built-in case that returns 0 (WM_ACTIVATE, for example) still
    // passes on to OnUserMessage and the hooks.
    if (LRESULT r = _OnBuiltIn(hwnd, msg, wParam, lParam)) return r;
    if (LRESULT r = OnUserMessage(hwnd, msg, wParam, lParam)) return r;
    // A maximise command never reaches the default procedure: going full
    // screen is this window's own answer to it.
    bool maximise = msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MAXIMIZE;
    return m_Hooks.Dispatch(hwnd, msg, wParam, lParam, m_PreviousProc, !maximise);
}

LRESULT CFullScreenWindow::_OnStripMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A disabled strip swallows every message, activation included.
    if (m_StripDisabled) return 1;
    if (msg == WM_ACTIVATE) {
        m_StripActive = (wParam & 0xFFFF) != 0;
        return 0;
    }
    for (UINT forwarded : kForwarded)
        if (msg == forwarded) {
            // The message is sent synchronously, so clicks and commands on the strip act as if
            // they were made on the main window.
            SendMessageA(m_Window, msg, wParam, lParam);
            return 1;
        }
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CFullScreenWindow::_OnBuiltIn(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool full = m_Depth != 0;
    switch (msg) {
        case WM_ACTIVATE:
            m_Active = (wParam & 0xFFFF) != 0;
            return 0;
        case WM_ERASEBKGND:
            if (m_SkipErase) {
                m_SkipErase = false;
                return 0;
            }
            return 1;
        case WM_ACTIVATEAPP:
            // This acts only when the mode changer reports kind 1: losing the application's
            // activation while inactive in full screen drops back to a window.
            if (!m_Active && full && m_Changer && m_Changer->GetKind() == 1) SetFullScreen(0);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    if (!full) return 0;
                    // The depth has to be saved before SetFullScreen(0) sets m_Depth to zero; the
                    // window is minimised both before and after the mode change.
                    m_ReturnDepth = m_Depth;
                    m_MinimisedFromFullScreen = true;
                    ShowWindow(m_Window, SW_MINIMIZE);
                    SetFullScreen(0);
                    ShowWindow(m_Window, SW_MINIMIZE);
                    return 1;
                case SC_MAXIMIZE:
                    if (full) return 0;
                    _ShowMaximised();
                    // After a minimise from full screen, the saved depth is used; otherwise the
                    // desktop's current bits per pixel.
                    if (m_MinimisedFromFullScreen) {
                        m_MinimisedFromFullScreen = false;
                        SetFullScreen(m_ReturnDepth);
                    } else {
                        SetFullScreen(GetScreenBitsPerPixel());
                    }
                    return 1;
                case SC_RESTORE:
                    // Restoring a full-screen window that is not iconic leaves full screen;
                    // restoring after a minimise from full screen goes back to full screen at the
                    // saved depth.
                    if (full && !::IsIconic(m_Window)) {
                        SetFullScreen(0);
                        return 1;
                    }
                    if (!full && m_MinimisedFromFullScreen) {
                        m_MinimisedFromFullScreen = false;
                        _ShowMaximised();
                        SetFullScreen(m_ReturnDepth);
                        return 1;
                    }
                    return 0;
                case SC_KEYMENU:
                    // The keyboard menu is swallowed in full screen unless the strip is showing.
                    return full && !m_StripShown ? 1 : 0;
                default:
                    return 0;
            }
        case WM_MOUSEMOVE:
            if (full) {
                int y = HighWordSigned(lParam);
                // With a strip height of 20, y == 0 shows the strip, y >= 20 hides it, and 1 to 19
                // keep the current state.
                if (m_StripShown && y >= m_StripHeight)
                    _HideStrip();
                else if (!m_StripShown && !m_StripDisabled && y == 0)
                    _ShowStrip();
            }
            return 0;
        default:
            return 0;
    }
}

// Maximised showing also brings an iconic window back, which this host's
// maximise does not do by itself.
void CFullScreenWindow::_ShowMaximised() {
    if (::IsIconic(m_Window)) ShowWindow(m_Window, SW_RESTORE);
    ShowWindow(m_Window, SW_SHOWMAXIMIZED);
}

void CFullScreenWindow::_ShowStrip() {
    if (!m_Strip) {
        m_Strip = CreateMenuBarWindow(m_Window, m_Desc.m_ClassName.c_str(), m_Desc.m_Title.c_str());
        if (!m_Strip) return;
        RECT r{0, 0, 0, 0};
        AdjustWindowRectEx(&r, m_Desc.m_Style & ~WS_VISIBLE, TRUE, WS_EX_TOPMOST);
        int clientWidth = 0, clientHeight = 0;
        GetClientSize(clientWidth, clientHeight);
        m_StripWidth = clientWidth;
        // The height is the non-client height that a frame with a menu would have for this style,
        // computed from an empty rectangle; the width follows the client area.
        m_StripHeight = r.bottom - r.top;
        if (HasMenu()) SetMenu(m_Strip, LoadMenuA(m_Desc.m_Class.hInstance, MAKEINTRESOURCEA(m_Desc.m_MenuId)));
        // The user data points back at this window; _HideStrip and _DestroyExtras clear it before
        // destroying the strip.
        SetWindowLongPtrA(m_Strip, GWL_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CWindow*>(this)));
    }
    ShowWindow(m_Strip, SW_SHOW);
    BringWindowToTop(m_Strip);
    m_StripShown = true;
}

void CFullScreenWindow::_HideStrip() {
    if (m_Strip) {
        SetWindowLongPtrA(m_Strip, GWL_USERDATA, 0);
        DestroyWindow(m_Strip);
        m_Strip = nullptr;
    }
    m_StripShown = false;
    m_StripActive = false;
    // Activation goes back to the main window, since the strip that may have held it is gone.
    SetActiveWindow(m_Window);
    BringWindowToTop(m_Window);
}

void CFullScreenWindow::_CreateFade() {
    if (m_Fade || GetWindowsVersion() < kFadeVersion) return;
    WNDCLASSEXA existing;
    // The class is registered once per process and reused by later fade windows.
    if (!GetClassInfoExA(nullptr, "FadeOutWindow", &existing)) {
        WNDCLASSEXA wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = GetStockBrush(BLACK_BRUSH);
        wc.lpszClassName = "FadeOutWindow";
        RegisterClassExA(&wc);
    }
    m_Fade = CreateWindowExA(WS_EX_TOPMOST, "FadeOutWindow", "", WS_POPUP | WS_MAXIMIZE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), m_Window, nullptr, nullptr,
                             nullptr);
    if (m_Fade) {
        UpdateWindow(m_Fade);
        InvalidateRect(m_Fade, nullptr, TRUE);
    }
}

void CFullScreenWindow::ShowFade(bool show) {
    if (GetWindowsVersion() < kFadeVersion) return;
    if (show) _CreateFade();
    if (!m_Fade) return;
    ShowWindow(m_Fade, show ? SW_SHOW : SW_HIDE);
    if (show) FillWindow(m_Fade, 0);
}

bool CFullScreenWindow::SetFullScreen(int depth) {
    // The strip is hidden only when actually leaving full screen; _ChangeMode performs the switch
    // itself.
    if (depth == 0 && m_Depth != 0 && m_StripShown) _HideStrip();
    return _ChangeMode(depth, true);
}

}  // namespace trevlin
