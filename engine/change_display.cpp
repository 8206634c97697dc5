/*
 * Owns the display device, its cooperative level and the window clipper, and switches between
 * window mode and exclusive full screen. The constructor registers with CAppManager and then
 * builds the device, the level and the clipper in that order. ChangeDisplay moves between modes
 * through SetCooperativeLevel and SetDisplayMode. m_Exclusive and m_Depth record where the last
 * successful step left things.
 */
#include "engine/change_display.h"

#include "engine/app_manager.h"
#include "platform/window.h"

bool CDirectDrawClipper::Create(IDirectDraw7* device, HWND hwnd) {
    Release();
    if (!device) return false;
    m_Clipper = device->CreateClipper();
    if (!m_Clipper) return false;
    if (!m_Clipper->SetHWnd(hwnd)) {
        Release();
        return false;
    }
    return true;
}

void CDirectDrawClipper::Release() {
    if (m_Clipper) m_Clipper->Release();
    m_Clipper = nullptr;
}

CChangeDisplayDDraw::CChangeDisplayDDraw() {
    CAppManager::SetChangeDisplay(this);
    m_Hwnd = CAppManager::GetHWnd();
    if (!CreateDirectDraw(0)) CreateDirectDraw(DDCREATE_EMULATIONONLY);
    m_DesktopDepth = GetScreenBitsPerPixel();
    if (SetCooperativeLevel(DDSCL_NORMAL | DDSCL_MULTITHREADED)) m_Depth = 0;
    // The clipper needs a device, so without one the changer still exists but has no clipper.
    if (m_DirectDraw) m_Clipper.Create(m_DirectDraw, m_Hwnd);
}

CChangeDisplayDDraw::~CChangeDisplayDDraw() {
    // The clipper is released before the device it came from, and unregistering comes last.
    m_Clipper.Release();
    ReleaseDirectDraw();
    CAppManager::ResetChangeDisplay(this);
}

bool CChangeDisplayDDraw::CreateDirectDraw(DWORD flags) {
    ReleaseDirectDraw();
    return DirectDrawCreateEx(flags, &m_DirectDraw) && m_DirectDraw;
}

void CChangeDisplayDDraw::ReleaseDirectDraw() {
    if (m_DirectDraw) m_DirectDraw->Release();
    m_DirectDraw = nullptr;
    m_Exclusive = false;
}

bool CChangeDisplayDDraw::SetCooperativeLevel(DWORD flags) {
    if (!m_DirectDraw) return false;
    // Leaving full screen restores the desktop mode before the level changes, while m_Exclusive
    // still says the device was exclusive.
    if (m_Exclusive && (flags & DDSCL_NORMAL)) m_DirectDraw->RestoreDisplayMode();
    if (!m_DirectDraw->SetCooperativeLevel(m_Hwnd, flags)) return false;
    m_Exclusive = (flags & DDSCL_FULLSCREEN) != 0;
    return true;
}

bool CChangeDisplayDDraw::SetDisplayMode(int width, int height, int depth) {
    return m_DirectDraw && m_DirectDraw->SetDisplayMode(width, height, depth, 0, 0);
}

bool CChangeDisplayDDraw::ChangeDisplay(int depth, int width, int height) {
    if (!m_DirectDraw) return false;
    if (depth == 0) {
        if (!SetCooperativeLevel(DDSCL_NORMAL | DDSCL_MULTITHREADED)) return false;
        m_Exclusive = false;
        m_Depth = 0;
        return true;
    }
    // A single 0 is enough to take both sides from the window's client area; a 640x480 client
    // gives a 640x480 mode.
    if (width == 0 || height == 0) {
        RECT client;
        if (!GetClientRect(m_Hwnd, &client)) return false;
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    if (!SetCooperativeLevel(DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT)) return false;
    // If the mode is refused, the exclusive level already taken stays, and m_Depth keeps its
    // previous value.
    if (!SetDisplayMode(width, height, depth)) return false;
    m_Depth = depth;
    return true;
}
