/*
 * Lets a test stand in for the host's input method. Each call becomes the matching CInputMethod
 * notification at once, aimed at the given window or, when that is null, at the headless main
 * window. Resets the engine asks for are counted per window and forgotten when the window is
 * destroyed.
 */
#include "platform/headless/headless_input_method.h"

#include "platform/backend.h"
#include "platform/headless/headless_window_system.h"

std::unique_ptr<CInputMethod> CreateHeadlessInputMethod(CWindowSystem& windows) {
    return std::make_unique<CHeadlessInputMethod>(windows);
}

CHeadlessInputMethod* GetHeadlessInputMethod() {
    if (!GetBackend().IsHeadless()) return nullptr;
    return static_cast<CHeadlessInputMethod*>(&GetWindowSystem().GetInputMethod());
}

HWND CHeadlessInputMethod::_Target(HWND hwnd) {
    // Without a headless window system there is no main window, so the null target is passed on.
    if (hwnd) return hwnd;
    auto* windows = GetHeadlessWindowSystem();
    return windows ? windows->GetMainWindow() : nullptr;
}

void CHeadlessInputMethod::StartComposition(HWND hwnd) { OnPreeditStart(_Target(hwnd)); }

void CHeadlessInputMethod::SetComposition(const std::string& utf8, int cursorChars, HWND hwnd) {
    OnPreeditChanged(_Target(hwnd), utf8, cursorChars);
}

void CHeadlessInputMethod::EndComposition(HWND hwnd) { OnPreeditEnd(_Target(hwnd)); }

void CHeadlessInputMethod::Commit(const std::string& utf8, HWND hwnd) { OnCommit(_Target(hwnd), utf8); }

void CHeadlessInputMethod::ProcessKey(HWND hwnd) {
    HWND target = _Target(hwnd);
    // A key taken by the input method arrives as a down and then an up event with VK_PROCESSKEY,
    // no character and no Alt.
    m_Windows.OnHostKey(target, VK_PROCESSKEY, true, 0, false);
    m_Windows.OnHostKey(target, VK_PROCESSKEY, false, 0, false);
}

bool CHeadlessInputMethod::IsOpenFor(HWND hwnd) { return IsOpen(_Target(hwnd)); }

int CHeadlessInputMethod::GetResetCount(HWND hwnd) {
    auto it = m_Resets.find(_Target(hwnd));
    return it == m_Resets.end() ? 0 : it->second;
}
