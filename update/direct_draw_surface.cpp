/*
 * Wraps DirectDraw surfaces of one device together with their lock and device-context state. It
 * also keeps a process-wide registry of every live surface, so a device can release or restore all
 * of its own at once. A surface registers in its constructor and unregisters in its destructor.
 * Create builds the interface from a kind, then reads back the real pixel format into m_Bits. Lock
 * refuses while a device context is out.
 */
#include "update/direct_draw_surface.h"

#include "update/debug_print.h"
#include "update/direct_draw.h"
#include "update/format.h"

namespace trevlin {

namespace {

struct SKindFormat {
    int kind;
    DWORD bits;
    DWORD red, green, blue;
};

// Kinds 20 to 25, each with the bit count and the red, green and blue masks requested at creation;
// 21 and 22 request the same format, as do 24 and 25.
constexpr SKindFormat kKindFormats[] = {
    {20, 24, 0xFF0000, 0x00FF00, 0x0000FF}, {21, 32, 0xFF0000, 0x00FF00, 0x0000FF},
    {22, 32, 0xFF0000, 0x00FF00, 0x0000FF}, {23, 16, 0xF800, 0x07E0, 0x001F},
    {24, 16, 0x7C00, 0x03E0, 0x001F},       {25, 16, 0x7C00, 0x03E0, 0x001F},
};

const SKindFormat* FormatOfKind(int kind) {
    for (const SKindFormat& f : kKindFormats)
        if (f.kind == kind) return &f;
    return nullptr;
}

// The bits a kind stands for when the surface cannot tell.
int BitsOfKind(int kind) {
    switch (kind) {
        case 20: return 24;
        case 21: case 22: return 32;
        case 23: return 16;
        // These return 15 although the table requests a 16-bit count, the same value Create
        // derives from those masks when it can read the format back.
        case 24: case 25: return 15;
        case kSurfacePrimary: return GetScreenBitsPerPixel();
        default: return 0;
    }
}

constexpr DWORD kDescFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
constexpr DWORD kSystemCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
constexpr DWORD kVideoCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;

}  // namespace

// Maps a depth to a kind that BitsOfKind turns back into the same depth, as in 15 to 24 to 15.
// Kinds 21 and 25 are never returned, and any other depth gives 0.
int SurfaceKindOfBits(int bits) {
    switch (bits) {
        case 15: return 24;
        case 16: return 23;
        case 24: return 20;
        case 32: return 22;
        default: return 0;
    }
}

CDirectDrawSurface::CDirectDrawSurface(CDirectDraw* owner) : m_Owner(owner) {
    // The surface registers before it has an interface, so the owner's ReleaseAll reaches it from
    // the start.
    CSurfaceRegistry::Instance().Register(this, owner);
}

CDirectDrawSurface::~CDirectDrawSurface() {
    CSurfaceRegistry::Instance().Unregister(this);
    CDirectDrawSurface::Release();
}

void CDirectDrawSurface::Release() {
    if (m_Surface) {
        // The device context and the lock are given up before the interface; each step does
        // nothing when not held.
        ReleaseDC();
        Unlock();
        m_Surface->Release();
        m_Surface = nullptr;
    }
    m_Locked = false;
    m_LockDesc = DDSURFACEDESC2{};
}

void CDirectDrawSurface::GetSize(int& width, int& height) const {
    width = m_Width;
    height = m_Height;
}

bool CDirectDrawSurface::CreateSurface(int width, int height, int kind, bool systemMemory) {
    Release();
    // The primary takes its format from the display, so only the other kinds send a pixel format.
    DWORD flags = kind == kSurfacePrimary ? kDescFlags : kDescFlags | DDSD_PIXELFORMAT;
    if (Create(width, height, kind, systemMemory, flags, systemMemory ? kSystemCaps : kVideoCaps)) return true;
    // A failed video-memory request is tried once more in system memory; a system-memory request
    // is tried only once.
    if (!systemMemory && Create(width, height, kind, true, flags, kSystemCaps)) return true;
    Release();
    return false;
}

bool CDirectDrawSurface::Create(int width, int height, int kind, bool systemMemory, DWORD flags, DWORD caps) {
    Release();
    IDirectDraw7* device = m_Owner ? m_Owner->GetInterface() : nullptr;
    if (!device || width < 0 || height < 0) return false;
    DDSURFACEDESC2 desc;
    desc.dwFlags = flags;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.dwCaps = caps;
    if (kind == kSurfacePrimary) {
        desc.dwCaps |= DDSCAPS_PRIMARYSURFACE;
    } else {
        const SKindFormat* format = FormatOfKind(kind);
        if (!format) return false;
        desc.ddpfPixelFormat = {format->bits, format->red, format->green, format->blue};
    }
    m_Surface = device->CreateSurface(desc);
    if (!m_Surface) {
        Release();
        return false;
    }
    m_SystemMemory = systemMemory;
    m_Width = width;
    m_Height = height;

    DDSURFACEDESC2 got;
    if (!m_Surface->GetSurfaceDesc(&got)) {
        DebugPrint("%s", Sjis("CDirectDrawSurface::Create() GetSurfaceDescに失敗しました").c_str());
        // Without the real format, the depth falls back to the depth the kind stands for, and for
        // the primary that is the screen's depth.
        m_Bits = BitsOfKind(kind);
        return true;
    }
    const DDPIXELFORMAT& pf = got.ddpfPixelFormat;
    int bits = static_cast<int>(pf.dwRGBBitCount);
    // A 16-bit count is resolved by its masks: 0x7C00, 0x03E0 and 0x001F give 15. Anything else
    // gives 16 and is reported unless it is 0xF800, 0x07E0, 0x001F.
    if (bits == 16) {
        if (pf.dwRBitMask == 0x7C00 && pf.dwGBitMask == 0x03E0 && pf.dwBBitMask == 0x001F) {
            m_Bits = 15;
        } else {
            if (!(pf.dwRBitMask == 0xF800 && pf.dwGBitMask == 0x07E0 && pf.dwBBitMask == 0x001F))
                DebugPrint(Sjis("CDirectDrawSurface::Create() 16bpp不明フォーマット[RGB:%x,%x,%x]").c_str(), pf.dwRBitMask,
                           pf.dwGBitMask, pf.dwBBitMask);
            m_Bits = 16;
        }
        return true;
    }
    // Counts other than 16, 24 and 32 are reported, and the surface is dropped, so the call fails.
    if (bits != 24 && bits != 32) {
        DebugPrint(Sjis("CDirectDrawSurface::Create() %dbpp不明フォーマット[RGB:0x%X,0x%X,0x%X]").c_str(), bits, pf.dwRBitMask,
                   pf.dwGBitMask, pf.dwBBitMask);
        Release();
        return false;
    }
    if (!(pf.dwRBitMask == 0xFF0000 && pf.dwGBitMask == 0x00FF00 && pf.dwBBitMask == 0x0000FF))
        DebugPrint(Sjis("CDirectDrawSurface::Create() %dbpp不明フォーマット[RGB:0x%X,0x%X,0x%X]").c_str(), bits, pf.dwRBitMask,
                   pf.dwGBitMask, pf.dwBBitMask);
    // 24 and 32 are kept even with other masks, which are only reported.
    m_Bits = bits;
    return true;
}

HDC CDirectDrawSurface::GetDC() {
    if (!IsValid()) return nullptr;
    if (m_DC) return m_DC;
    if (m_Locked) DebugPrint("%s", Sjis("CDirectDrawSurface::GetDC() Lock中にデバイスコンテキストを取得できません").c_str());
    // The context draws into the surface's memory, held locked while it is out.
    DDSURFACEDESC2 desc;
    // The lock covers the whole surface and is held until ReleaseDC. When no context can be made
    // over the pixels, the lock is released at once.
    if (!m_Surface->Lock(&desc, DDLOCK_WAIT)) return nullptr;
    GdiPixels pixels;
    pixels.bits = static_cast<BYTE*>(desc.lpSurface);
    pixels.width = static_cast<int>(desc.dwWidth);
    pixels.height = static_cast<int>(desc.dwHeight);
    pixels.pitch = desc.lPitch;
    pixels.bpp = m_Bits;
    m_DC = CreatePixelDC(pixels);
    if (!m_DC) m_Surface->Unlock();
    return m_DC;
}

bool CDirectDrawSurface::ReleaseDC() {
    if (!IsValid() || !m_DC) return false;
    DeleteDC(m_DC);
    m_DC = nullptr;
    m_Surface->Unlock();
    return true;
}

bool CDirectDrawSurface::Lock() {
    if (!IsValid()) return false;
    // Refused while a lock or a device context is out, since each one already holds the surface's
    // lock.
    if (m_Locked) {
        DebugPrint("%s", Sjis("CDirectDrawSurface::Lock() Lock中に再度lockしようとしました").c_str());
        return false;
    }
    if (m_DC) {
        DebugPrint("%s", Sjis("CDirectDrawSurface::Lock() デバイスコンテキスト取得中にLockはできません").c_str());
        return false;
    }
    if (!m_Surface->Lock(&m_LockDesc, DDLOCK_WAIT)) {
        m_LockDesc = DDSURFACEDESC2{};
        return false;
    }
    m_Locked = true;
    return true;
}

bool CDirectDrawSurface::Unlock() {
    if (!IsValid() || !m_Locked) return false;
    m_Surface->Unlock();
    m_Locked = false;
    m_LockDesc = DDSURFACEDESC2{};
    return true;
}

// Pitch and bits come from the descriptor of the open Lock; when unlocked, they are 0 and null.
int CDirectDrawSurface::GetPitch() const { return m_Locked ? m_LockDesc.lPitch : 0; }

void* CDirectDrawSurface::GetBits() const { return m_Locked ? m_LockDesc.lpSurface : nullptr; }

bool CDirectDrawSurface::Blt(const RECT* dest, CDirectDrawSurface* source, const RECT* sourceRect, bool colourKeyed) {
    if (!IsValid() || !source || !source->IsValid()) return false;
    DWORD flags = DDBLT_WAIT | (colourKeyed ? DDBLT_KEYSRC : 0);
    return m_Surface->Blt(dest, source->m_Surface, sourceRect, flags);
}

bool CDirectDrawSurface::BltFast(int x, int y, CDirectDrawSurface* source, const RECT* sourceRect, bool colourKeyed) {
    if (!IsValid() || !source || !source->IsValid()) return false;
    // BltFast is an unscaled Blt. A null sourceRect means the whole source, and the target has the
    // same size at (x, y); a 64 by 32 source at (10, 5) gives from {0, 0, 64, 32} and to {10, 5,
    // 74, 37}.
    RECT from = sourceRect ? *sourceRect : RECT{0, 0, source->m_Width, source->m_Height};
    RECT to{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
    return m_Surface->Blt(&to, source->m_Surface, &from, DDBLT_WAIT | (colourKeyed ? DDBLT_KEYSRC : 0));
}

// System-memory surfaces are never reported lost; only video-memory surfaces reach the device's
// check.
bool CDirectDrawSurface::IsLost() const { return IsValid() && !m_SystemMemory && m_Surface->IsLost(); }

bool CDirectDrawSurface::Restore() { return IsValid() && m_Surface->Restore(); }

// --- registry ---------------------------------------------------------------

CSurfaceRegistry& CSurfaceRegistry::Instance() {
    static CSurfaceRegistry registry;
    return registry;
}

void CSurfaceRegistry::Register(CDirectDrawSurface* surface, CDirectDraw* owner) {
    CCriticalLock lock(&m_Lock);
    // During a walk, new entries wait in m_Pending, so the walk in progress does not visit them.
    // The surface being called is the exception and goes straight to m_Entries.
    if (m_Walking && surface != m_Calling)
        m_Pending.push_back({surface, owner, true});
    else
        m_Entries.push_back({surface, owner, true});
}

void CSurfaceRegistry::Unregister(CDirectDrawSurface* surface) {
    CCriticalLock lock(&m_Lock);
    // The walk's list is not erased from during a walk. Instead the entry is marked dead and
    // purged when the walk ends, and any pending copy is dropped at once.
    if (m_Walking && surface != m_Calling) {
        for (SEntry& e : m_Entries)
            if (e.surface == surface) e.alive = false;
        m_Pending.remove_if([&](const SEntry& e) { return e.surface == surface; });
        return;
    }
    m_Entries.remove_if([&](const SEntry& e) { return e.surface == surface; });
}

void CSurfaceRegistry::_Walk(CDirectDraw* owner, bool restore) {
    // The section is recursive, so Restore or Release calls that register or unregister on this
    // thread re-enter it, while other threads wait for the whole walk.
    CCriticalLock lock(&m_Lock);
    m_Walking = true;
    for (SEntry& e : m_Entries) {
        if (!e.alive || e.owner != owner) continue;
        m_Calling = e.surface;
        if (restore)
            e.surface->Restore();
        else
            e.surface->Release();
    }
    m_Calling = nullptr;
    m_Walking = false;
    // Entries added during the walk join the list, then those marked dead are removed.
    m_Entries.splice(m_Entries.end(), m_Pending);
    m_Entries.remove_if([](const SEntry& e) { return !e.alive; });
}

void CSurfaceRegistry::RestoreAll(CDirectDraw* owner) { _Walk(owner, true); }
void CSurfaceRegistry::ReleaseAll(CDirectDraw* owner) { _Walk(owner, false); }

std::size_t CSurfaceRegistry::GetCount(CDirectDraw* owner) {
    CCriticalLock lock(&m_Lock);
    std::size_t n = 0;
    for (const SEntry& e : m_Entries) n += e.owner == owner && e.alive ? 1 : 0;
    return n;
}

}  // namespace trevlin
