// The display changer: the calling thread's display device, its window clipper
// and the current display mode (0 = window mode, else full screen at 16, 24 or
// 32 bits). Surfaces created on a thread find the device through the changer
// registered for that thread.
#pragma once

#include "platform/direct_draw.h"
#include "platform/wintypes.h"

// The clipper that keeps window-mode drawing inside the application window.
class CDirectDrawClipper {
public:
    CDirectDrawClipper() = default;
    ~CDirectDrawClipper() { Release(); }
    CDirectDrawClipper(const CDirectDrawClipper&) = delete;
    CDirectDrawClipper& operator=(const CDirectDrawClipper&) = delete;

    // Makes a clipper bound to hwnd; on failure it is released and stays empty.
    bool Create(IDirectDraw7* device, HWND hwnd);
    void Release();
    IDirectDrawClipper* Get() const { return m_Clipper; }

private:
    IDirectDrawClipper* m_Clipper = nullptr;
};

class CChangeDisplayDDraw {
public:
    // Registers as the calling thread's changer, then creates the device (the
    // emulation-only one when the default fails), reads the desktop depth,
    // takes the normal cooperative level and makes the window clipper.
    CChangeDisplayDDraw();
    virtual ~CChangeDisplayDDraw();
    CChangeDisplayDDraw(const CChangeDisplayDDraw&) = delete;
    CChangeDisplayDDraw& operator=(const CChangeDisplayDDraw&) = delete;

    // depth 0 leaves full screen; other depths take the exclusive level and set
    // that mode (width and height 0: the window's client size). False on any failure.
    virtual bool ChangeDisplay(int depth, int width, int height);
    bool SetCooperativeLevel(DWORD flags);
    bool SetDisplayMode(int width, int height, int depth);
    bool CreateDirectDraw(DWORD flags);
    void ReleaseDirectDraw();
    void ReleaseClipper() { m_Clipper.Release(); }

    IDirectDraw7* GetDirectDraw() const { return m_DirectDraw; }
    IDirectDrawClipper* GetClipper() const { return m_Clipper.Get(); }
    HWND GetHWnd() const { return m_Hwnd; }
    bool IsExclusive() const { return m_Exclusive; }
    // 0 in window mode.
    int GetDepth() const { return m_Depth; }
    int GetDesktopDepth() const { return m_DesktopDepth; }

private:
    IDirectDraw7* m_DirectDraw = nullptr;
    CDirectDrawClipper m_Clipper;
    HWND m_Hwnd = nullptr;
    bool m_Exclusive = false;
    int m_Depth = 0;
    int m_DesktopDepth = 0;
};
