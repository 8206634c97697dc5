// The display manager: the display changer, the primary surface, the 640x480
// back buffer every scene draws into, and the presenter that shows it in the
// window. It follows the window's messages to notice moves, activation,
// minimising and Alt+Tab, switches between window mode and full screen at 16,
// 24 or 32 bits (falling back 24 -> 32 -> 16 -> window), and restores every
// surface after the display was lost.
#pragma once

#include <memory>

#include "engine/change_display.h"
#include "engine/critical_section.h"
#include "engine/message_handler.h"
#include "graphics/surface.h"
#include "graphics/update_region.h"
#include "platform/wintypes.h"

class CScreen;

class CScreenPresenter {
public:
    virtual ~CScreenPresenter() = default;
    // False when the frame was not shown and the scene must draw it again.
    virtual bool Present(const RECT& rect) = 0;
};

// Copies the back buffer into the window's picture; in full screen it also
// shows the menu bar while the pointer is at the top edge.
class CGdiScreenPresenter : public CScreenPresenter {
public:
    explicit CGdiScreenPresenter(CScreen* screen) : m_Screen(screen) {}
    bool Present(const RECT& rect) override;
    bool IsMenuShown() const { return m_MenuShown; }

private:
    CScreen* m_Screen;
    bool m_MenuShown = false;
};

class CScreen : public CMessageHandler {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    CScreen();
    ~CScreen() override;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    bool PresentRect(int left, int top, int right, int bottom);
    bool PresentAll() { return PresentRect(0, 0, kWidth, kHeight); }
    // Presents the update region's rectangles, then clears it.
    bool PresentDirty();
    // Switches to window mode (0) or full screen at depth; returns the mode reached.
    int SetMode(int depth);
    int GetMode() const { return m_Depth; }
    void RecreateBackBuffer(bool videoMemory);

    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    CSurface* GetBackBuffer() { return m_BackBuffer.get(); }
    CSurface* GetPrimary() { return m_Primary.get(); }
    CUpdateRegion* GetUpdateRegion() { return &m_Region; }
    CChangeDisplayDDraw* GetChangeDisplay() { return &m_Changer; }
    HWND GetHWnd() const { return m_Hwnd; }
    const RECT& GetClientRectOnScreen() const { return m_ClientRect; }

    void SetPresentationEnabled(bool enabled) { m_PresentEnabled = enabled; }
    bool IsPresentationEnabled() const { return m_PresentEnabled; }
    void RequestLeaveFullScreen() { m_LeaveRequest = true; }
    bool NeedsRestore() const { return m_NeedsRestore; }
    void SetNeedsRestore(bool on) { m_NeedsRestore = on; }
    bool IsReturnPending() const { return m_ReturnPending; }
    void ClearReturnPending() { m_ReturnPending = false; }
    bool IsLeaveRequested() const { return m_LeaveRequest; }
    void ClearLeaveRequest() { m_LeaveRequest = false; }
    int GetSavedDepth() const { return m_SavedDepth; }

private:
    void _Initialize();
    void _Shutdown();
    void _SetDisplayMode(int depth);
    void _ReadClientRect();

    HWND m_Hwnd = nullptr;
    CChangeDisplayDDraw m_Changer;
    std::unique_ptr<CSurface> m_Primary;
    std::unique_ptr<CSurface> m_BackBuffer;
    CUpdateRegion m_Region;
    RECT m_ClientRect;
    bool m_NeedsRestore = false;
    DWORD m_SavedStyle = 0;
    int m_Depth = 0;
    bool m_LeaveRequest = false;
    bool m_MinimizedFromFullScreen = false;
    bool m_ReturnPending = false;
    int m_SavedDepth = 0;
    std::unique_ptr<CScreenPresenter> m_Presenter;
    bool m_PresentEnabled = true;
    CCriticalSection m_Lock;
};
