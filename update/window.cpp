/*
 * Wraps one Win32 window described by a CWindowDesc. The static WindowProc finds the CWindow
 * through GWL_USERDATA and calls OnMessage, which tries OnUserMessage, then the hook list, then
 * the subclassed control's previous procedure or DefWindowProcA. Windows of system control classes
 * are subclassed after creation instead of having a class registered. Full screen goes through a
 * display changer chosen by CreateDisplayChanger, and _ChangeMode rebuilds the windowed style,
 * menu, size and position from the stored desc. Create and Destroy take m_Lock around their
 * private versions.
 */
#include "update/window.h"

#include "platform/window_controls.h"
#include "update/change_display.h"
#include "update/system_utility.h"

namespace trevlin {

namespace {

// Windows of this code and above animate their showing and hiding.
constexpr int kAnimatingVersion = 8;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

void BindWindowDesc(CWindowDesc& desc) {
    // The class structure points into the desc's own name string, so every copy of a desc must be
    // bound again.
    desc.m_Class.lpszClassName = desc.m_ClassName.c_str();
    desc.m_Class.lpszMenuName = desc.m_MenuId ? MAKEINTRESOURCEA(desc.m_MenuId) : nullptr;
}

// --- hooks ------------------------------------------------------------------

void CMessageHookList::Add(CMessageHook* hook) {
    CCriticalLock lock(&m_Lock);
    m_Hooks.push_back(hook);
}

void CMessageHookList::Remove(CMessageHook* hook) {
    CCriticalLock lock(&m_Lock);
    m_Hooks.remove(hook);
}

void CMessageHookList::Clear() {
    CCriticalLock lock(&m_Lock);
    m_Hooks.clear();
}

LRESULT CMessageHookList::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC previous,
                                   bool callDefault) {
    {
        CCriticalLock lock(&m_Lock);
        for (CMessageHook* hook : m_Hooks)
            if (LRESULT r = hook->OnMessage(hwnd, msg, wParam, lParam)) return r;
    }
    // Without callDefault an unclaimed message yields 0.
    if (!callDefault) return 0;
    if (previous) return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// --- input method -----------------------------------------------------------

CImeDetach::CImeDetach(HWND hwnd) : m_Window(hwnd) {
    // Detaches the input context and keeps the earlier one, which the destructor restores while
    // the window still exists.
    HIMC previous = ImmAssociateContext(hwnd, nullptr);
    if (!m_Previous) m_Previous = previous;
}

CImeDetach::~CImeDetach() {
    if (IsWindow(m_Window)) ImmAssociateContext(m_Window, m_Previous);
}

// --- window -----------------------------------------------------------------

LRESULT CWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // User data is set only after CreateWindowExA returns, so messages sent during creation reach
    // DefWindowProcA.
    auto* window = reinterpret_cast<CWindow*>(GetWindowLongPtrA(hwnd, GWL_USERDATA));
    if (window) return window->OnMessage(hwnd, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

CWindow::CWindow() = default;

CWindow::~CWindow() {
    // Destroying first also leaves full screen while the changer still exists.
    _Destroy();
    ReleaseDisplayChanger();
}

void CWindow::_OuterSize(int& width, int& height, bool menu) {
    RECT r{0, 0, m_Desc.m_Width, m_Desc.m_Height};
    // Turns the desc's client size into the outer size the style, extended style and menu need.
    AdjustWindowRectEx(&r, m_Desc.m_Style, menu ? TRUE : FALSE, m_Desc.m_ExStyle);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

void CWindow::_CentredPosition(int width, int height, int& x, int& y) {
    // Example: a 1024-pixel-wide screen and a width of 640 give x = 192.
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
}

bool CWindow::Create(const CWindowDesc& desc) {
    CCriticalLock lock(&m_Lock);
    return _Create(desc);
}

bool CWindow::_Create(const CWindowDesc& source) {
    _Destroy();
    RegisterSystemControlClasses();
    m_Desc = source;
    // The copy still pointed into the source's name string, so it is bound to m_Desc's own string.
    BindWindowDesc(m_Desc);
    m_Desc.m_Class.lpfnWndProc = WindowProc;

    // System control classes are already registered. They are subclassed below instead.
    bool control = IsSystemControlClass(m_Desc.m_ClassName.c_str());
    int width = m_Desc.m_Width, height = m_Desc.m_Height, x = m_Desc.m_X, y = m_Desc.m_Y;
    if (m_Desc.m_ClientSize) _OuterSize(width, height, m_Desc.m_MenuId != 0);
    if (m_Desc.m_Centre) _CentredPosition(width, height, x, y);

    if (!control) {
        WNDCLASSEXA existing;
        // A class is registered only when none exists for this instance and name, and an existing
        // one is used as it is.
        if (!GetClassInfoExA(m_Desc.m_Class.hInstance, m_Desc.m_ClassName.c_str(), &existing)) {
            WNDCLASSEXA wc = m_Desc.m_Class;
            // The menu is not taken from the class. It is loaded per window after creation.
            wc.lpszMenuName = nullptr;
            if (!RegisterClassExA(&wc)) {
                _Destroy();
                return false;
            }
        }
    }
    // For a child control the menu parameter carries the control id.
    HMENU controlId = control ? reinterpret_cast<HMENU>(static_cast<std::intptr_t>(m_Desc.m_ControlId)) : nullptr;
    // Created hidden so the setup below finishes before a WS_VISIBLE window is shown.
    m_Window = CreateWindowExA(m_Desc.m_ExStyle, m_Desc.m_ClassName.c_str(), m_Desc.m_Title.c_str(),
                               m_Desc.m_Style & ~WS_VISIBLE, x, y, width, height, m_Desc.m_Parent, controlId,
                               m_Desc.m_Class.hInstance, nullptr);
    if (!m_Window) {
        _Destroy();
        return false;
    }
    if (!control && m_Desc.m_MenuId != 0) {
        HMENU menu = LoadMenuA(m_Desc.m_Class.hInstance, MAKEINTRESOURCEA(m_Desc.m_MenuId));
        if (menu)
            SetMenu(m_Window, menu);
        else
            m_Desc.m_MenuId = 0;
        BindWindowDesc(m_Desc);
    }
    // From here WindowProc reaches this object.
    SetWindowLongPtrA(m_Window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (m_Desc.m_TakeFocus) ::SetFocus(m_Window);
    m_ImeDetach = std::make_unique<CImeDetach>(m_Window);
    if (control)
        m_PreviousProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_Window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindow::WindowProc)));
    if (m_Desc.m_Style & WS_VISIBLE) {
        ShowWindow(m_Window, SW_SHOW);
        UpdateWindow(m_Window);
        BringWindowToTop(m_Window);
    }
    return true;
}

void CWindow::Destroy() {
    CCriticalLock lock(&m_Lock);
    _Destroy();
}

void CWindow::_Destroy() {
    // A full-screen window is returned to its windowed mode while the handle is still valid.
    if (m_Window && m_Depth != 0) SetFullScreen(0);
    m_ImeDetach.reset();
    if (m_Window) {
        HMENU menu = GetMenu(m_Window);
        if (menu) {
            SetMenu(m_Window, nullptr);
            DestroyMenu(menu);
        }
        // Cleared so messages during destruction no longer reach this object.
        SetWindowLongPtrA(m_Window, GWL_USERDATA, 0);
        // A subclassed control gets its own procedure back for its destruction.
        if (m_PreviousProc) SetWindowLongPtrA(m_Window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_PreviousProc));
        DestroyWindow(m_Window);
    }
    m_Window = nullptr;
    m_PreviousProc = nullptr;
    // Reset so that Restore calls and later creation start from an empty desc.
    m_Desc = CWindowDesc{};
}

bool CWindow::Show() {
    if (!m_Window) return false;
    ShowWindow(m_Window, SW_SHOW);
    return true;
}

bool CWindow::Hide() {
    if (!m_Window) return false;
    ShowWindow(m_Window, SW_HIDE);
    return true;
}

bool CWindow::AnimateShow(DWORD milliseconds) {
    // AnimateWindow is used only when GetWindowsVersion reaches kAnimatingVersion. Otherwise the
    // plain show is used.
    if (GetWindowsVersion(nullptr) >= kAnimatingVersion) return AnimateWindow(m_Window, milliseconds, AW_BLEND | AW_ACTIVATE);
    return Show();
}

bool CWindow::AnimateHide(DWORD milliseconds) {
    if (GetWindowsVersion(nullptr) >= kAnimatingVersion) return AnimateWindow(m_Window, milliseconds, AW_BLEND | AW_HIDE);
    return Hide();
}

void CWindow::SetStyle(DWORD style) {
    SetWindowLongPtrA(m_Window, GWL_STYLE, static_cast<LONG_PTR>(style));
    // SWP_FRAMECHANGED makes the new style's frame take effect without moving, resizing or
    // reordering.
    SetWindowPos(m_Window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void CWindow::SetExStyle(DWORD style) {
    SetWindowLongPtrA(m_Window, GWL_EXSTYLE, static_cast<LONG_PTR>(style));
    SetWindowPos(m_Window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void CWindow::Move(int x, int y) { SetWindowPos(m_Window, nullptr, x, y, 0, 0, SWP_NOSIZE); }

void CWindow::SetSize(int width, int height) { SetWindowPos(m_Window, nullptr, 0, 0, width, height, SWP_NOMOVE); }

void CWindow::SetClientSize(int width, int height) {
    RECT r{0, 0, width, height};
    DWORD style = static_cast<DWORD>(GetWindowLongPtrA(m_Window, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(m_Window, GWL_EXSTYLE));
    // A menu counts only when windowed, because full screen removes it.
    AdjustWindowRectEx(&r, style, m_Depth == 0 && HasMenu() ? TRUE : FALSE, exStyle);
    SetSize(r.right - r.left, r.bottom - r.top);
}

void CWindow::SetTitle(const std::string& text) { SetWindowTextA(m_Window, text.c_str()); }

std::string CWindow::GetTitle() {
    char buffer[260] = {};
    // Titles longer than the buffer come back truncated. An empty title or a failure gives an
    // empty string.
    if (GetWindowTextA(m_Window, buffer, sizeof buffer) <= 0) return {};
    return buffer;
}

void CWindow::RestoreStyle() { SetStyle(m_Desc.m_Style); }
void CWindow::RestoreExStyle() { SetExStyle(m_Desc.m_ExStyle); }

void CWindow::RestorePosition() {
    int x = m_Desc.m_X, y = m_Desc.m_Y;
    if (m_Desc.m_Centre) {
        RECT r{};
        GetWindowRect(m_Window, &r);
        // Centres on the window's current outer size.
        _CentredPosition(r.right - r.left, r.bottom - r.top, x, y);
    }
    Move(x, y);
}

void CWindow::RestoreSize() {
    int width = m_Desc.m_Width, height = m_Desc.m_Height;
    if (m_Desc.m_ClientSize) _OuterSize(width, height, m_Depth == 0 && HasMenu());
    SetSize(width, height);
}

void CWindow::GetClientSize(int& width, int& height) {
    RECT r{};
    GetClientRect(m_Window, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

bool CWindow::IsActive() { return m_Window && GetActiveWindow() == m_Window && !::IsIconic(m_Window); }

bool CWindow::IsIconic() { return m_Window && ::IsIconic(m_Window); }

void CWindow::SetFocus() { ::SetFocus(m_Window); }

LRESULT CWindow::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A nonzero result from the overridable handler ends processing before any hook sees the
    // message.
    if (LRESULT r = OnUserMessage(hwnd, msg, wParam, lParam)) return r;
    return m_Hooks.Dispatch(hwnd, msg, wParam, lParam, m_PreviousProc, true);
}

LRESULT CWindow::OnUserMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }

void CWindow::CreateDisplayChanger(int kind) {
    // Kind 1 selects the DirectDraw changer, and any other value the Win32 API one.
    if (kind == 1)
        m_Changer = std::make_unique<CChangeDisplayDDraw>();
    else
        m_Changer = std::make_unique<CChangeDisplayWin32API>();
}

void CWindow::ReleaseDisplayChanger() { m_Changer.reset(); }

void CWindow::OnFullScreenChanged(int) {}

bool CWindow::IsFullScreenCapable(int depth) {
    // A depth counts as usable only when both 640×480 and 800×600 support it.
    return m_Changer && m_Changer->IsModeSupported(640, 480, depth) && m_Changer->IsModeSupported(800, 600, depth);
}

bool CWindow::IsFullScreen() { return m_Changer && m_Changer->IsChanged(); }

bool CWindow::SetFullScreen(int depth) { return _ChangeMode(depth, false); }

bool CWindow::_ChangeMode(int depth, bool paint) {
    if (!m_Changer || !m_Window) return false;
    if (depth != 0) {
        SetMenu(m_Window, nullptr);
        SetWindowLongPtrA(m_Window, GWL_STYLE, static_cast<LONG_PTR>(kFullScreenStyle));
        SetWindowLongPtrA(m_Window, GWL_EXSTYLE, 0);
        // Sized to the desc's width and height, the display mode it then asks for. It stays
        // topmost unless painting.
        SetWindowPos(m_Window, paint ? nullptr : HWND_TOPMOST, 0, 0, m_Desc.m_Width, m_Desc.m_Height,
                     SWP_FRAMECHANGED);
        if (!m_Changer->ChangeDisplay(m_Desc.m_Width, m_Desc.m_Height, depth)) {
            m_Depth = depth;  // so that leaving it does the whole way back
            _ChangeMode(0, paint);
            return false;
        }
        // Without a display device the window covers the screen itself.
        if (!IsWindowFullScreen(m_Window)) SetWindowFullScreen(m_Window, true);
        if (paint) {
            FillWindow(m_Window, 0);
            BringWindowToTop(m_Window);
        }
    } else {
        // Already windowed, so there is nothing to undo.
        if (m_Depth == 0) return true;
        bool iconic = ::IsIconic(m_Window);
        if (paint) ShowWindow(m_Window, SW_HIDE);
        // If the display cannot be reset, the window keeps its full-screen style and m_Depth.
        if (!m_Changer->Reset()) return false;
        if (IsWindowFullScreen(m_Window)) SetWindowFullScreen(m_Window, false);
        if (paint) {
            // Hidden and shown again in normal state, so the restored frame is drawn fresh.
            ShowWindow(m_Window, SW_HIDE);
            ShowWindow(m_Window, SW_SHOWNORMAL);
        }
        int width = m_Desc.m_Width, height = m_Desc.m_Height, x = m_Desc.m_X, y = m_Desc.m_Y;
        if (m_Desc.m_ClientSize) _OuterSize(width, height, HasMenu());
        if (m_Desc.m_Centre) _CentredPosition(width, height, x, y);
        // The menu dropped when entering full screen is loaded again.
        if (HasMenu()) SetMenu(m_Window, LoadMenuA(m_Desc.m_Class.hInstance, MAKEINTRESOURCEA(m_Desc.m_MenuId)));
        SetWindowLongPtrA(m_Window, GWL_STYLE, static_cast<LONG_PTR>(m_Desc.m_Style));
        SetWindowLongPtrA(m_Window, GWL_EXSTYLE, static_cast<LONG_PTR>(m_Desc.m_ExStyle));
        SetWindowPos(m_Window, HWND_NOTOPMOST, x, y, width, height, SWP_FRAMECHANGED);
        if (paint) {
            if (iconic) ShowWindow(m_Window, SW_SHOWMINNOACTIVE);
            FillWindow(m_Window, 0);
        }
    }
    // Recorded only on success. The overridable notification then receives the new depth, 0 for
    // windowed.
    m_Depth = depth;
    InvalidateRect(m_Window, nullptr, FALSE);
    OnFullScreenChanged(m_Depth);
    return true;
}

}  // namespace trevlin
