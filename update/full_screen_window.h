// A framework window that switches between a window and a full-screen display
// mode: maximising goes full screen at the desktop's depth, minimising out of
// full screen comes back to the same depth, a menu strip drops in when the
// pointer touches the top edge in full screen, and a black screen-covering
// "FadeOutWindow" can be shown over everything.
#pragma once

#include "update/window.h"

namespace trevlin {

class CFullScreenWindow : public CWindow {
public:
    ~CFullScreenWindow() override;
    bool Create(const CWindowDesc& desc) override;
    void Destroy() override;
    bool IsActive() override;
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool SetFullScreen(int depth) override;

    bool IsMenuStripShown() const { return m_StripShown; }
    HWND GetMenuStrip() const { return m_Strip; }
    void SetMenuStripDisabled(bool disabled) { m_StripDisabled = disabled; }
    void ShowFade(bool show);
    HWND GetFadeWindow() const { return m_Fade; }

private:
    LRESULT _OnStripMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // 1: handled.
    LRESULT _OnBuiltIn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void _ShowMaximised();
    void _ShowStrip();
    void _HideStrip();
    void _CreateFade();
    void _DestroyExtras();

    bool m_MinimisedFromFullScreen = false;
    int m_ReturnDepth = 0;
    bool m_SkipErase = false;
    HWND m_Strip = nullptr;
    int m_StripWidth = 0;
    int m_StripHeight = 0;
    bool m_StripShown = false;
    bool m_Active = false;
    bool m_StripActive = false;
    bool m_StripDisabled = false;
    HWND m_Fade = nullptr;
};

}  // namespace trevlin
