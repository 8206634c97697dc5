// The headless input method: the test plays the host's input method. Preedit
// and commit events are scripted for a window (null: the main window) and
// become composition messages at once, as the desktop's would on the next pump;
// a key the input method takes is scripted as ProcessKey. The open state and
// the resets the engine asked for can be read back.
#pragma once

#include <map>
#include <string>

#include "platform/input_method.h"

class CHeadlessInputMethod : public CInputMethod {
public:
    using CInputMethod::CInputMethod;

    // UTF-8 text; the cursor counts characters.
    void StartComposition(HWND hwnd = nullptr);
    void SetComposition(const std::string& utf8, int cursorChars, HWND hwnd = nullptr);
    void EndComposition(HWND hwnd = nullptr);
    void Commit(const std::string& utf8, HWND hwnd = nullptr);
    // A key taken by the input method: WM_KEYDOWN and WM_KEYUP with VK_PROCESSKEY.
    void ProcessKey(HWND hwnd = nullptr);

    // Whether the engine has the context open, and how often it reset it.
    bool IsOpenFor(HWND hwnd = nullptr);
    int GetResetCount(HWND hwnd = nullptr);

protected:
    void _HostSetOpen(HWND, bool) override {}
    void _HostReset(HWND hwnd) override { ++m_Resets[hwnd]; }
    void _HostDestroy(HWND hwnd) override { m_Resets.erase(hwnd); }

private:
    HWND _Target(HWND hwnd);

    std::map<HWND, int> m_Resets;
};

// The input method of the installed window system when the backend is headless, else null.
CHeadlessInputMethod* GetHeadlessInputMethod();
