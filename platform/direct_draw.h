// The display device: what the engine's DirectDraw surfaces and display
// changer stand on. A device lends surfaces in the display's pixel format
// (15 = 5-5-5, 16 = 5-6-5 or 5-5-5 as the host says, 24 = B,G,R bytes,
// 32 = 0x00RRGGBB), keeps them in memory, and emulates full screen: with the
// exclusive level, SetDisplayMode at a depth the host offers puts the window
// into host full screen (the logical picture scaled with its aspect kept) and
// makes that depth the screen's. Mode changes, and minimising while exclusive,
// lose the primary surface and every surface in video memory (which exists
// only when the host offers some); Restore brings them back, contents kept.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/window.h"
#include "platform/wintypes.h"

inline constexpr DWORD DDSCL_FULLSCREEN = 0x0001;
inline constexpr DWORD DDSCL_ALLOWREBOOT = 0x0002;
inline constexpr DWORD DDSCL_NORMAL = 0x0008;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x0010;
inline constexpr DWORD DDSCL_MULTITHREADED = 0x0400;

inline constexpr DWORD DDSD_CAPS = 0x0001;
inline constexpr DWORD DDSD_HEIGHT = 0x0002;
inline constexpr DWORD DDSD_WIDTH = 0x0004;
inline constexpr DWORD DDSD_PITCH = 0x0008;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x1000;

inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x0040;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x0200;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x0800;
inline constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
inline constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;

inline constexpr DWORD DDLOCK_WAIT = 0x0001;
inline constexpr DWORD DDBLT_KEYSRC = 0x00008000;
inline constexpr DWORD DDBLT_WAIT = 0x01000000;
inline constexpr DWORD DDCKEY_SRCBLT = 0x0008;
inline constexpr DWORD DDCREATE_EMULATIONONLY = 0x0002;

struct DDPIXELFORMAT {
    DWORD dwRGBBitCount = 0;
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
};

struct DDSURFACEDESC2 {
    DWORD dwSize = 124;
    DWORD dwFlags = 0;
    DWORD dwHeight = 0;
    DWORD dwWidth = 0;
    LONG lPitch = 0;
    void* lpSurface = nullptr;
    DWORD dwCaps = 0;
    DDPIXELFORMAT ddpfPixelFormat;
};

class IDirectDraw7;
class IDirectDrawClipper;

class IDirectDrawSurface7 {
public:
    // Frees the surface; the pointer is dead afterwards.
    void Release();
    // Whole-surface lock: pointer and pitch in desc. False for a primary (it has
    // no pixels here), a lost surface, or one already locked.
    bool Lock(DDSURFACEDESC2* desc, DWORD flags);
    void Unlock();
    bool GetSurfaceDesc(DDSURFACEDESC2* desc);
    bool IsLost() const;
    bool Restore();
    bool SetColorKey(DWORD flags, DWORD low, DWORD high);
    bool SetClipper(IDirectDrawClipper* clipper);
    // Copies (stretching when the sizes differ) between surfaces of one format,
    // clipped to both; with DDBLT_KEYSRC source pixels equal to the source's key
    // are skipped. Null rectangles mean the whole surface.
    bool Blt(const RECT* dest, IDirectDrawSurface7* source, const RECT* sourceRect, DWORD flags);

    bool IsPrimary() const { return m_Primary; }
    bool IsVideoMemory() const { return m_Video; }
    EPixelFormat GetFormat() const { return m_Format; }

private:
    friend class IDirectDraw7;
    friend class IDirectDrawClipper;
    friend void LoseAllDisplaySurfaces();
    friend void NotifyDisplayMinimized(HWND hwnd);
    IDirectDrawSurface7() = default;
    ~IDirectDrawSurface7() = default;

    IDirectDraw7* m_Device = nullptr;
    bool m_Primary = false;
    bool m_Video = false;
    bool m_Lost = false;
    bool m_Locked = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
    int m_BitCount = 0;
    EPixelFormat m_Format = EPixelFormat::None;
    DDPIXELFORMAT m_PixelFormat;
    std::vector<BYTE> m_Pixels;
    bool m_KeyOn = false;
    DWORD m_Key = 0;
    IDirectDrawClipper* m_Clipper = nullptr;
};

class IDirectDrawClipper {
public:
    void Release();
    bool SetHWnd(HWND hwnd);
    HWND GetHWnd() const { return m_Window; }

private:
    friend class IDirectDraw7;
    IDirectDrawClipper() = default;
    ~IDirectDrawClipper() = default;
    IDirectDraw7* m_Device = nullptr;
    HWND m_Window = nullptr;
};

class IDirectDraw7 {
public:
    // Frees the device; surfaces and clippers still out stay usable as memory
    // but no longer take part in mode changes.
    void Release();
    bool SetCooperativeLevel(HWND hwnd, DWORD flags);
    // Needs the exclusive level; the depth must be one the host offers.
    bool SetDisplayMode(int width, int height, int depth, DWORD refresh, DWORD flags);
    bool RestoreDisplayMode();
    // Primary (DDSCAPS_PRIMARYSURFACE) or off-screen (width and height given) in
    // the display's pixel format; null when video memory was asked for and
    // there is not enough of it.
    IDirectDrawSurface7* CreateSurface(const DDSURFACEDESC2& desc);
    IDirectDrawClipper* CreateClipper();
    // The video memory for surfaces of those capabilities: all the host offers
    // (none on the desktop) and what the video-memory surfaces of every device
    // leave of it, each capped at 0xFFFFFFFF.
    bool GetAvailableVidMem(DWORD caps, DWORD* total, DWORD* available);

    bool IsExclusive() const { return m_Exclusive; }

private:
    friend bool DirectDrawCreateEx(DWORD flags, IDirectDraw7** device);
    friend void LoseAllDisplaySurfaces();
    friend void NotifyDisplayMinimized(HWND hwnd);
    friend class IDirectDrawSurface7;
    friend class IDirectDrawClipper;
    IDirectDraw7() = default;
    ~IDirectDraw7() = default;

    HWND m_Window = nullptr;
    bool m_Exclusive = false;
    std::vector<IDirectDrawSurface7*> m_Surfaces;
    std::vector<IDirectDrawClipper*> m_Clippers;
};

// A new device (flags: 0 or DDCREATE_EMULATIONONLY); false when the host has no display.
bool DirectDrawCreateEx(DWORD flags, IDirectDraw7** device);

// The screen's depth: the full-screen mode's while one is set, else the desktop's.
int GetScreenBitsPerPixel();
// The pixel format of a display depth (15, 16, 24, 32) on this host.
DDPIXELFORMAT GetDisplayPixelFormat(int depth);
// Called by the window layer when a window is minimised: exclusive devices lose their surfaces.
void NotifyDisplayMinimized(HWND hwnd);
// Loses the primary and video-memory surfaces of every device, as another
// program taking the display would (a test control; the desktop never calls it).
void LoseAllDisplaySurfaces();
// Leaves any full-screen mode without a device (tests start each case afresh).
void ResetDisplay();
