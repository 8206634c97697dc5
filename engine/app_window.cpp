/*
 * Holds a window description whose defaults give a 640x480 client area near the screen centre. It
 * registers the class once and creates the main window, plus a separate menu bar window that stays
 * hidden until asked for. Both windows keep this object in GWL_USERDATA, which WindowProc uses to
 * route their messages. Routing goes first to OnWindowMessage, then to the handler list, then to
 * default processing. A window whose user data is zero gets plain DefWindowProcA, so the
 * destructor and _CreateMenuWindow clear it before destroying a window.
 */
#include "engine/app_window.h"

#include <cstring>

CAppWindow::CAppWindow() {
    WNDCLASSEXA& wc = m_Desc.wc;
    wc.cbSize = sizeof(WNDCLASSEXA);
    wc.style = 0;
    wc.lpfnWndProc = &CAppWindow::WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_WINLOGO_ID));
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW_ID));
    wc.hbrBackground = GetStockBrush(BLACK_BRUSH);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kClassName;
    wc.hIconSm = nullptr;
    std::strcpy(m_Desc.caption, kClassName);
    m_Desc.style = kDefaultStyle;
    m_Desc.exStyle = 0;
    // The origin is the screen centre less half of 640x480, so a 1920x1080 screen gives 640, 300.
    // The frame around the client area is not counted.
    m_X = GetSystemMetrics(SM_CXSCREEN) / 2 - 320;
    m_Y = GetSystemMetrics(SM_CYSCREEN) / 2 - 240;
    RECT r{0, 0, 640, 480};
    // m_Width and m_Height become the frame size for the style without a menu.
    AdjustWindowRect(&r, m_Desc.style, FALSE);
    m_Width = r.right - r.left;
    m_Height = r.bottom - r.top;
}

CAppWindow::~CAppWindow() {
    if (m_MenuWindow) {
        // Once the user data is cleared, messages sent during destruction fall to DefWindowProcA
        // instead of this object.
        SetWindowLongPtrA(m_MenuWindow, GWL_USERDATA, 0);
        DestroyWindow(m_MenuWindow);
    }
    if (m_Hwnd) {
        SetWindowLongPtrA(m_Hwnd, GWL_USERDATA, 0);
        DestroyWindow(m_Hwnd);
    }
    if (m_Menu) DestroyMenu(m_Menu);
}

bool CAppWindow::Create() {
    WNDCLASSEXA& wc = m_Desc.wc;
    WNDCLASSEXA existing;
    // A class already registered under the same name is reused as it stands, with its own
    // procedure and settings.
    if (!GetClassInfoExA(wc.hInstance, wc.lpszClassName, &existing)) {
        // The menu is attached by hand below, so the class registers without it.
        const char* menuName = wc.lpszMenuName;
        wc.lpszMenuName = nullptr;
        ATOM atom = RegisterClassExA(&wc);
        // The menu name is restored so that creation below still loads and attaches the menu.
        wc.lpszMenuName = menuName;
        if (!atom) return false;
    }
    int height = m_Height;
    if (wc.lpszMenuName) {
        RECT with{0, 0, 640, 480}, without{0, 0, 640, 480};
        AdjustWindowRect(&with, m_Desc.style, TRUE);
        AdjustWindowRect(&without, m_Desc.style, FALSE);
        // The extra frame height of a menu is added, so the client area stays 640x480 with the
        // menu attached.
        m_MenuHeight = (with.bottom - with.top) - (without.bottom - without.top);
        height += m_MenuHeight;
    }
    // The window is created without WS_VISIBLE. Messages sent during creation arrive before the
    // user data is set, so they go to DefWindowProcA. The window is shown only after the menu is
    // in place.
    m_Hwnd = CreateWindowExA(m_Desc.exStyle, wc.lpszClassName, m_Desc.caption, m_Desc.style & ~WS_VISIBLE, m_X, m_Y,
                             m_Width, height, m_Parent, nullptr, wc.hInstance, nullptr);
    if (!m_Hwnd) return false;
    SetWindowLongPtrA(m_Hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (wc.lpszMenuName) {
        if (m_Menu) DestroyMenu(m_Menu);
        // Each Create loads the menu afresh and frees the one it held before.
        m_Menu = LoadMenuA(wc.hInstance, wc.lpszMenuName);
        SetMenu(m_Hwnd, m_Menu);
        _CreateMenuWindow(m_Menu);
    } else {
        m_Menu = nullptr;
    }
    ShowWindow(m_Hwnd, SW_SHOW);
    ::GetClientRect(m_Hwnd, &m_ClientRect);
    BringWindowToTop(m_Hwnd);
    return true;
}

HWND CAppWindow::_CreateMenuWindow(HMENU menu) {
    if (m_MenuWindow) {
        SetWindowLongPtrA(m_MenuWindow, GWL_USERDATA, 0);
        DestroyWindow(m_MenuWindow);
        m_MenuWindow = nullptr;
    }
    RECT r{0, 0, 640, 0};
    // The rect starts 640 wide and 0 high, so after adjustment its height is the frame plus menu
    // bar. Its top and bottom are kept in m_MenuWindowRect.
    AdjustWindowRectEx(&r, m_Desc.style, TRUE, WS_EX_TOPMOST);
    HWND w = CreateMenuBarWindow(m_Hwnd, m_Desc.wc.lpszClassName, m_Desc.caption);
    if (!w) return nullptr;
    SetWindowPos(w, nullptr, 0, 0, 640, r.bottom - r.top, SWP_NOZORDER);
    SetMenu(w, menu);
    // The menu window starts hidden; ShowMenuWindow sizes and shows it.
    ShowWindow(w, SW_HIDE);
    m_MenuWindowRect = RECT{0, r.top, 640, r.bottom};
    m_MenuShown = false;
    SetWindowLongPtrA(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_MenuWindow = w;
    return w;
}

void CAppWindow::ShowMenuWindow() {
    // Nothing happens when the menu window is already shown or was never made.
    if (m_MenuShown || !m_MenuWindow) return;
    SetWindowPos(m_MenuWindow, nullptr, 0, 0, m_MenuWindowRect.right - m_MenuWindowRect.left,
                 m_MenuWindowRect.bottom - m_MenuWindowRect.top, SWP_NOZORDER);
    ShowWindow(m_MenuWindow, SW_SHOW);
    SetActiveWindow(m_MenuWindow);
    m_MenuShown = true;
}

void CAppWindow::HideMenuWindow() {
    if (!m_MenuShown) return;
    ShowWindow(m_MenuWindow, SW_HIDE);
    SetActiveWindow(m_Hwnd);
    m_MenuShown = false;
}

void CAppWindow::GetMenuWindowSize(RECT* rect) {
    if (rect) *rect = m_MenuWindowRect;
}

void CAppWindow::SetFrame(DWORD style, bool centre, int x, int y, bool withMenu) {
    if (m_Menu) {
        HideMenuWindow();
        // With a menu requested, the main menu is attached only if none is there; without one, it
        // is detached.
        if (withMenu && !::GetMenu(m_Hwnd)) SetMenu(m_Hwnd, m_Menu);
        if (!withMenu) SetMenu(m_Hwnd, nullptr);
    }
    RECT r = m_ClientRect;
    // A style of 0 keeps the current style, and the frame is computed without a menu.
    if (style) {
        SetWindowLongPtrA(m_Hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        AdjustWindowRect(&r, style, (withMenu && HasMenu()) ? TRUE : FALSE);
        m_Desc.style = style;
    } else {
        AdjustWindowRect(&r, m_Desc.style, FALSE);
    }
    if (centre) {
        // Adding the negative left edge and subtracting the right gives screen size minus frame
        // size. A 656-wide frame on a 1920 screen gives x = 632.
        x = (GetSystemMetrics(SM_CXSCREEN) + r.left - r.right) >> 1;
        y = (GetSystemMetrics(SM_CYSCREEN) + r.top - r.bottom) >> 1;
    }
    // SWP_FRAMECHANGED makes a new style set above take effect at once.
    SetWindowPos(m_Hwnd, nullptr, x, y, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
}

void CAppWindow::Activate() {
    SetActiveWindow(m_Hwnd);
    m_Active = true;
    m_Minimized = false;
}

void CAppWindow::Minimize() {
    HideMenuWindow();
    ShowWindow(m_Hwnd, SW_MINIMIZE);
    m_Active = false;
    m_Minimized = true;
}

void CAppWindow::GetClientRect(RECT* rect) {
    if (rect) *rect = m_ClientRect;
}

void CAppWindow::EnableMenuCommand(UINT id, bool enable) {
    EnableMenuItem(m_Menu, id, enable ? MF_ENABLED : (MF_GRAYED | MF_DISABLED));
    if (m_Hwnd) DrawMenuBar(m_Hwnd);
    if (m_MenuWindow) DrawMenuBar(m_MenuWindow);
}

LRESULT CAppWindow::_DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            // Only restore and minimize change m_Minimized; a maximize leaves it as it was.
            if (wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED) m_Minimized = wParam == SIZE_MINIMIZED;
            return 0;
        case WM_ACTIVATE:
            // A nonzero low word means activation by any means, and zero means deactivation.
            // Neither case reaches DefWindowProcA.
            if (LOWORD(wParam) != 0) {
                m_Active = true;
                m_Minimized = false;
            } else {
                m_Active = false;
            }
            return 0;
        default: return DefWindowProcA(m_Hwnd, msg, wParam, lParam);
    }
}

LRESULT CAppWindow::_Dispatch(HWND target, UINT msg, WPARAM wParam, LPARAM lParam, bool& consumed) {
    LRESULT r = OnWindowMessage(msg, wParam, lParam);
    // The handler list is asked only when OnWindowMessage returns 0. Any nonzero result counts as
    // consumed and skips default processing.
    if (r == 0) r = m_Handlers.Dispatch(target, msg, wParam, lParam);
    consumed = r != 0;
    return consumed ? 0 : _DefaultProc(msg, wParam, lParam);
}

LRESULT CAppWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CAppWindow*>(GetWindowLongPtrA(hwnd, GWL_USERDATA));
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    bool consumed = false;
    if (hwnd == self->m_MenuWindow && hwnd != self->m_Hwnd) {
        // The menu window forwards only close and command messages. They are dispatched as the
        // main window's own, so menu choices reach the main handlers and default processing.
        if (msg != WM_CLOSE && msg != WM_COMMAND && msg != WM_SYSCOMMAND) return DefWindowProcA(hwnd, msg, wParam, lParam);
        LRESULT r = self->_Dispatch(self->m_Hwnd, msg, wParam, lParam, consumed);
        // Restore and maximize from the menu window always answer 1, whatever the handlers
        // returned.
        if (msg == WM_SYSCOMMAND && ((wParam & 0xFFF0) == SC_RESTORE || (wParam & 0xFFF0) == SC_MAXIMIZE)) return 1;
        return r;
    }
    return self->_Dispatch(hwnd, msg, wParam, lParam, consumed);
}
