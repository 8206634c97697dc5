/*
 * Emulates a DirectDraw device, its clippers and surfaces in memory on top of the window system.
 * One recursive lock guards the process-wide state: the live devices, the depth set by
 * SetDisplayMode, the window made full screen and the bytes of video memory in use. Each device
 * lists its surfaces and clippers. Changing or restoring the mode, or minimising an exclusive
 * window, marks primary and video surfaces lost, and Restore brings them back only while their bit
 * count still matches the screen. Blt copies between pixel buffers with nearest-pixel scaling and
 * an optional source colour key.
 */
#include "platform/direct_draw.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/window_system.h"

namespace {

// The screen, shared by every device of the process.
std::recursive_mutex g_DisplayLock;
// DirectDrawCreateEx adds devices, Release removes them, and the loss functions walk this list.
std::vector<IDirectDraw7*> g_Devices;
int g_ModeDepth = 0;  // 0: the desktop's mode
HWND g_FullScreenWindow = nullptr;
// The sum of pitch times height over live video surfaces, checked against GetVideoMemory whenever
// one is created.
std::size_t g_VideoUsed = 0;

// Rounds up: 15 bits take 2 bytes, 24 bits take 3.
int BytesPerPixel(int bitCount) { return (bitCount + 7) / 8; }

EPixelFormat FormatOf(const DDPIXELFORMAT& pf) {
    switch (pf.dwRGBBitCount) {
        // A green mask of 0x03E0 marks the 5-5-5 layout; any other 16-bit mask is taken as 5-6-5.
        case 16: return pf.dwGBitMask == 0x03E0 ? EPixelFormat::X1R5G5B5 : EPixelFormat::R5G6B5;
        case 24: return EPixelFormat::B8G8R8;
        case 32: return EPixelFormat::X8R8G8B8;
        default: return EPixelFormat::None;
    }
}

}  // namespace

int GetScreenBitsPerPixel() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // A set mode wins; with none set, the desktop's depth is reported.
    return g_ModeDepth ? g_ModeDepth : GetWindowSystem().GetDesktopDepth();
}

DDPIXELFORMAT GetDisplayPixelFormat(int depth) {
    switch (depth) {
        // A depth of 15 is reported as a 16-bit format with 5-5-5 masks.
        case 15: return DDPIXELFORMAT{16, 0x7C00, 0x03E0, 0x001F};
        case 16:
            return GetWindowSystem().IsSixteenBit555() ? DDPIXELFORMAT{16, 0x7C00, 0x03E0, 0x001F}
                                                       : DDPIXELFORMAT{16, 0xF800, 0x07E0, 0x001F};
        case 24: return DDPIXELFORMAT{24, 0xFF0000, 0x00FF00, 0x0000FF};
        // Any other depth, 32 included, gets the 32-bit format.
        default: return DDPIXELFORMAT{32, 0xFF0000, 0x00FF00, 0x0000FF};
    }
}

bool DirectDrawCreateEx(DWORD, IDirectDraw7** device) {
    if (!device) return false;
    *device = nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // The device deletes itself in Release.
    auto* d = new IDirectDraw7();
    g_Devices.push_back(d);
    *device = d;
    return true;
}

void LoseAllDisplaySurfaces() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // Surfaces in system memory keep their pixels and are never marked lost.
    for (IDirectDraw7* d : g_Devices)
        for (IDirectDrawSurface7* s : d->m_Surfaces)
            if (s->m_Primary || s->m_Video) s->m_Lost = true;
}

void NotifyDisplayMinimized(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    for (IDirectDraw7* d : g_Devices) {
        // Only devices that hold hwnd exclusively lose their surfaces.
        if (!d->m_Exclusive || d->m_Window != hwnd) continue;
        for (IDirectDrawSurface7* s : d->m_Surfaces)
            if (s->m_Primary || s->m_Video) s->m_Lost = true;
    }
}

void ResetDisplay() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    g_ModeDepth = 0;
    g_FullScreenWindow = nullptr;
}

// --- device -------------------------------------------------------------------

void IDirectDraw7::Release() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // Leaving exclusive mode puts the screen back, which marks surfaces of every device lost when
    // a mode was in place.
    if (m_Exclusive) RestoreDisplayMode();
    // Surfaces and clippers outlive the device; clearing their back-pointers makes their Release
    // skip the list and makes Restore fail.
    for (IDirectDrawSurface7* s : m_Surfaces) s->m_Device = nullptr;
    for (IDirectDrawClipper* c : m_Clippers) c->m_Device = nullptr;
    g_Devices.erase(std::remove(g_Devices.begin(), g_Devices.end(), this), g_Devices.end());
    // The object's life ends here, so the pointer must not be used afterwards.
    delete this;
}

bool IDirectDraw7::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    // Exclusive mode needs full screen and a live window; otherwise DDSCL_NORMAL is required.
    if (exclusive && (!(flags & DDSCL_FULLSCREEN) || !IsWindow(hwnd))) return false;
    if (!exclusive && !(flags & DDSCL_NORMAL)) return false;
    m_Window = hwnd;
    m_Exclusive = exclusive;
    return true;
}

bool IDirectDraw7::SetDisplayMode(int width, int height, int depth, DWORD, DWORD) {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // Only an exclusive device may change the mode, and only to a depth the window system offers.
    if (!m_Exclusive || width <= 0 || height <= 0) return false;
    std::vector<int> offered = GetWindowSystem().GetOfferedDepths();
    if (std::find(offered.begin(), offered.end(), depth) == offered.end()) return false;
    // Only one window is full screen at a time: another device's window is returned to windowed
    // first.
    if (g_FullScreenWindow && g_FullScreenWindow != m_Window) SetWindowFullScreen(g_FullScreenWindow, false);
    if (!SetWindowFullScreen(m_Window, true)) return false;
    g_FullScreenWindow = m_Window;
    g_ModeDepth = depth;
    // After a mode change, every primary and video surface of every device is lost.
    LoseAllDisplaySurfaces();
    return true;
}

bool IDirectDraw7::RestoreDisplayMode() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // Surfaces are lost only when a mode or full-screen window was in place, so a second call
    // loses nothing.
    bool changed = g_ModeDepth != 0 || g_FullScreenWindow;
    if (g_FullScreenWindow) SetWindowFullScreen(g_FullScreenWindow, false);
    g_FullScreenWindow = nullptr;
    g_ModeDepth = 0;
    if (changed) LoseAllDisplaySurfaces();
    return true;
}

IDirectDrawSurface7* IDirectDraw7::CreateSurface(const DDSURFACEDESC2& desc) {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    bool primary = (desc.dwFlags & DDSD_CAPS) && (desc.dwCaps & DDSCAPS_PRIMARYSURFACE);
    auto* s = new IDirectDrawSurface7();
    s->m_Device = this;
    // The format follows the screen's depth at creation; the pixel format in desc is not read.
    s->m_PixelFormat = GetDisplayPixelFormat(GetScreenBitsPerPixel());
    s->m_BitCount = static_cast<int>(s->m_PixelFormat.dwRGBBitCount);
    s->m_Format = FormatOf(s->m_PixelFormat);
    // A primary surface has no pixel buffer, so Lock and Blt refuse it.
    if (primary) {
        s->m_Primary = true;
    } else {
        // Off-screen surfaces need both sizes given, each from 1 to 16384.
        if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || desc.dwWidth == 0 ||
            desc.dwHeight == 0 || desc.dwWidth > 16384 || desc.dwHeight > 16384) {
            delete s;
            return nullptr;
        }
        s->m_Width = static_cast<int>(desc.dwWidth);
        s->m_Height = static_cast<int>(desc.dwHeight);
        // Example: width 101 at 24 bits is 303 bytes, and (303 + 7) & ~7 pads it to 304.
        s->m_Pitch = (s->m_Width * BytesPerPixel(s->m_BitCount) + 7) & ~7;  // rows padded to 8 bytes
        std::size_t bytes = static_cast<std::size_t>(s->m_Pitch) * static_cast<std::size_t>(s->m_Height);
        if ((desc.dwFlags & DDSD_CAPS) && (desc.dwCaps & DDSCAPS_VIDEOMEMORY)) {
            // A video-memory request beyond what the window system offers fails rather than
            // falling back to system memory.
            if (g_VideoUsed + bytes > GetWindowSystem().GetVideoMemory()) {
                delete s;
                return nullptr;
            }
            g_VideoUsed += bytes;
            s->m_Video = true;
        }
        // Pixels start zeroed.
        s->m_Pixels.assign(bytes, 0);
    }
    m_Surfaces.push_back(s);
    return s;
}

IDirectDrawClipper* IDirectDraw7::CreateClipper() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    auto* c = new IDirectDrawClipper();
    c->m_Device = this;
    m_Clippers.push_back(c);
    return c;
}

bool IDirectDraw7::GetAvailableVidMem(DWORD, DWORD* total, DWORD* available) {
    if (!total || !available) return false;
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    const std::size_t offered = GetWindowSystem().GetVideoMemory();
    // Taking min keeps the subtraction from wrapping when more is in use than is offered.
    const std::size_t left = offered - std::min(offered, g_VideoUsed);
    constexpr std::size_t kMost = 0xFFFFFFFF;
    *total = static_cast<DWORD>(std::min(offered, kMost));
    *available = static_cast<DWORD>(std::min(left, kMost));
    return true;
}

// --- clipper ------------------------------------------------------------------

void IDirectDrawClipper::Release() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // A clipper whose device was released is only deleted.
    if (m_Device) {
        auto& list = m_Device->m_Clippers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // Surfaces that use this clipper are detached from it before it is deleted.
        for (IDirectDrawSurface7* s : m_Device->m_Surfaces)
            if (s->m_Clipper == this) s->m_Clipper = nullptr;
    }
    delete this;
}

bool IDirectDrawClipper::SetHWnd(HWND hwnd) {
    // Only the window is checked; the display lock is not taken.
    if (!IsWindow(hwnd)) return false;
    m_Window = hwnd;
    return true;
}

// --- surface ------------------------------------------------------------------

void IDirectDrawSurface7::Release() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // Returns the surface's bytes to the video budget, never going below zero.
    if (m_Video) g_VideoUsed -= std::min(g_VideoUsed, m_Pixels.size());
    if (m_Device) {
        auto& list = m_Device->m_Surfaces;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    delete this;
}

bool IDirectDrawSurface7::Lock(DDSURFACEDESC2* desc, DWORD) {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // One lock at a time, and never on a primary, lost or pixel-less surface; Unlock clears the
    // flag unconditionally.
    if (!desc || m_Primary || m_Lost || m_Locked || m_Pixels.empty()) return false;
    GetSurfaceDesc(desc);
    desc->lpSurface = m_Pixels.data();
    m_Locked = true;
    return true;
}

void IDirectDrawSurface7::Unlock() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    m_Locked = false;
}

bool IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!desc) return false;
    *desc = DDSURFACEDESC2{};
    // A primary reports no size or pitch flags, and its width, height and pitch are 0.
    desc->dwFlags = DDSD_CAPS | DDSD_PIXELFORMAT | (m_Primary ? 0 : (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH));
    desc->dwWidth = static_cast<DWORD>(m_Width);
    desc->dwHeight = static_cast<DWORD>(m_Height);
    desc->lPitch = m_Pitch;
    desc->dwCaps = m_Primary ? DDSCAPS_PRIMARYSURFACE
                             : (DDSCAPS_OFFSCREENPLAIN | (m_Video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY));
    desc->ddpfPixelFormat = m_PixelFormat;
    return true;
}

bool IDirectDrawSurface7::IsLost() const {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    return m_Lost;
}

bool IDirectDrawSurface7::Restore() {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // A surface whose device is gone, or whose format no longer is the screen's, cannot come back.
    if (!m_Device) return false;
    // A primary adopts the current screen format; an off-screen surface keeps its pixels and must
    // already match the screen's bit count.
    if (m_Primary) {
        m_PixelFormat = GetDisplayPixelFormat(GetScreenBitsPerPixel());
        m_BitCount = static_cast<int>(m_PixelFormat.dwRGBBitCount);
        m_Format = FormatOf(m_PixelFormat);
    } else if (GetDisplayPixelFormat(GetScreenBitsPerPixel()).dwRGBBitCount != static_cast<DWORD>(m_BitCount)) {
        return false;
    }
    m_Lost = false;
    return true;
}

bool IDirectDrawSurface7::SetColorKey(DWORD flags, DWORD low, DWORD) {
    // Only a source key is accepted; the high value is ignored and pixels match against low alone.
    if (!(flags & DDCKEY_SRCBLT)) return false;
    m_KeyOn = true;
    m_Key = low;
    return true;
}

bool IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper) {
    m_Clipper = clipper;
    return true;
}

bool IDirectDrawSurface7::Blt(const RECT* dest, IDirectDrawSurface7* source, const RECT* sourceRect, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(g_DisplayLock);
    // Both surfaces must be off-screen, not lost and of equal bit count, since no format
    // conversion is done.
    if (!source || m_Primary || source->m_Primary || m_Lost || source->m_Lost) return false;
    if (source->m_BitCount != m_BitCount) return false;
    // A null rectangle means the whole surface.
    RECT d = dest ? *dest : RECT{0, 0, m_Width, m_Height};
    RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->m_Width, source->m_Height};
    if (d.right <= d.left || d.bottom <= d.top || s.right <= s.left || s.bottom <= s.top) return false;
    // The source rectangle must lie inside the source, while the destination is clipped to the
    // surface in the loops below.
    if (s.left < 0 || s.top < 0 || s.right > source->m_Width || s.bottom > source->m_Height) return false;
    const int bpp = BytesPerPixel(m_BitCount);
    const long long dw = d.right - d.left, dh = d.bottom - d.top;
    const long long sw = s.right - s.left, sh = s.bottom - s.top;
    const bool keyed = (flags & DDBLT_KEYSRC) && source->m_KeyOn;
    // Each destination pixel takes source column s.left + (x - d.left) * sw / dw, so 4 source
    // columns on 8 destination columns map x 0..7 to 0,0,1,1,2,2,3,3.
    for (long long y = std::max<long long>(d.top, 0); y < std::min<long long>(d.bottom, m_Height); ++y) {
        long long sy = s.top + (y - d.top) * sh / dh;
        BYTE* out = m_Pixels.data() + y * m_Pitch;
        const BYTE* in = source->m_Pixels.data() + sy * source->m_Pitch;
        for (long long x = std::max<long long>(d.left, 0); x < std::min<long long>(d.right, m_Width); ++x) {
            long long sx = s.left + (x - d.left) * sw / dw;
            const BYTE* p = in + sx * bpp;
            if (keyed) {
                DWORD v = 0;
                // The key compares the pixel's bpp bytes read into a zeroed DWORD in host byte
                // order.
                std::memcpy(&v, p, static_cast<std::size_t>(bpp));
                // Keyed pixels leave the destination as it was.
                if (v == source->m_Key) continue;
            }
            std::memcpy(out + x * bpp, p, static_cast<std::size_t>(bpp));
        }
    }
    return true;
}
