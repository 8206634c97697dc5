/*
 * CSurface wraps a DirectDraw 7 surface that is either the primary, a plain offscreen surface or
 * one loaded from a picture, with an optional alpha plane. Every surface that is created is kept
 * in a process-wide list guarded by a recursive mutex, so RestoreAllSurfaces and
 * RecreateAllSurfaces can rebuild them all after the display changes. Create, CreatePrimary3D and
 * Load each call Release, then register again. Locking is counted: only the outermost Lock and
 * Unlock reach DirectDraw. GetPixels, GetDC, FillRect and SaveBmp work inside such a pair.
 * Recreate rebuilds a surface from its stored size, flags or file name.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

#include "engine/app_manager.h"
#include "engine/change_display.h"
#include "engine/file.h"
#include "engine/image_file.h"
#include "platform/gdi.h"

namespace {

// The list of live surfaces, changed from the game thread and from loader threads.
std::recursive_mutex& ListLock() {
    // The mutex is recursive because RestoreAllSurfaces holds it while Recreate calls Release and
    // _Register, which lock it again.
    static std::recursive_mutex lock;
    return lock;
}
std::list<CSurface*>& SurfaceList() {
    static std::list<CSurface*> list;
    return list;
}

// The shift is the count of zero bits below the mask and the width is the run of ones above them:
// 0xF800 gives shift 11, width 5; 0x07E0 gives shift 5, width 6; a zero mask gives 0 and 0.
void MaskShape(DWORD mask, int& shift, int& width) {
    shift = width = 0;
    if (!mask) return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++width;
    }
}

}  // namespace

// The display changer is taken once; when it is null, every creation fails.
CSurface::CSurface() : m_Changer(CAppManager::GetChangeDisplay()) {}

CSurface::~CSurface() {
    Release();
    _Unregister();
}

void CSurface::_Register() {
    std::lock_guard<std::recursive_mutex> lock(ListLock());
    // Registering twice adds no second entry.
    if (m_Registered) return;
    SurfaceList().push_back(this);
    m_Registered = true;
}

void CSurface::_Unregister() {
    std::lock_guard<std::recursive_mutex> lock(ListLock());
    SurfaceList().remove(this);
    m_Registered = false;
}

std::size_t CSurface::GetSurfaceCount() {
    std::lock_guard<std::recursive_mutex> lock(ListLock());
    return SurfaceList().size();
}

int CSurface::GetKind() {
    // 23 when an alpha plane exists, whatever the colour key; 22 with a colour key; otherwise 21.
    // Other code tests kind / 10 == 2 and kind % 10 == 3.
    if (m_AlphaPlane) return 23;
    return m_ColorKeyOn ? 22 : 21;
}

EPixelFormat CSurface::GetPixelFormat() const {
    switch (m_Depth) {
        case 15: return EPixelFormat::X1R5G5B5;
        case 16: return EPixelFormat::R5G6B5;
        case 24: return EPixelFormat::B8G8R8;
        case 32: return EPixelFormat::X8R8G8B8;
        default: return EPixelFormat::None;
    }
}

bool CSurface::Create(HWND, int width, int height, bool colorKey, bool systemMemory, int) {
    Release();
    // The surface is registered even when creation fails, so RecreateAllSurfaces still reaches it.
    bool ok = (width == 0 && height == 0) ? _CreatePrimary(false) : _CreateOffscreen(width, height, colorKey, systemMemory);
    _Register();
    return ok;
}

bool CSurface::CreatePrimary3D() {
    Release();
    bool ok = _CreatePrimary(true);
    _Register();
    return ok;
}

bool CSurface::Load(const std::string& name, bool colorKey, bool systemMemory, int) {
    Release();
    bool ok = _LoadPicture(name, colorKey, systemMemory);
    _Register();
    return ok;
}

void CSurface::Release() {
    if (m_LockCount > 0) {
        // Whatever the nesting, the surface goes: its lock goes with it.
        m_LockCount = 1;
        Unlock();
    }
    // Create and Load register the surface again after this.
    _Unregister();
    m_AlphaPlane.reset();
    if (m_Surface) m_Surface->Release();
    m_Surface = nullptr;
    m_LockCount = 0;
    m_Desc = DDSURFACEDESC2{};
}

bool CSurface::_CreatePrimary(bool for3D) {
    IDirectDraw7* dd = m_Changer ? m_Changer->GetDirectDraw() : nullptr;
    if (!dd) return false;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.dwCaps = DDSCAPS_PRIMARYSURFACE | (for3D ? DDSCAPS_3DDEVICE : 0);
    m_Surface = dd->CreateSurface(desc);
    if (!m_Surface) return false;
    // In window mode (changer depth 0) the primary must take the clipper; without it the surface
    // is dropped.
    if (m_Changer->GetDepth() == 0 && !m_Surface->SetClipper(m_Changer->GetClipper())) {
        m_Surface->Release();
        m_Surface = nullptr;
        return false;
    }
    // The primary records size 0 and depth 0, so GetPixelFormat reports None for it.
    m_Width = m_Height = 0;
    m_Depth = 0;
    m_Primary = true;
    m_ColorKeyOn = false;
    m_Loaded = false;
    m_SystemMemory = false;
    return true;
}

bool CSurface::_CreateOffscreen(int width, int height, bool colorKey, bool systemMemory) {
    IDirectDraw7* dd = m_Changer ? m_Changer->GetDirectDraw() : nullptr;
    if (!dd || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.dwCaps = DDSCAPS_OFFSCREENPLAIN | (systemMemory ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY);
    m_Surface = dd->CreateSurface(desc);
    // If video memory fails, system memory is tried. m_SystemMemory records where the surface
    // really went, which Restore and BltHardware depend on.
    if (!m_Surface && !systemMemory) {
        desc.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        systemMemory = true;
        m_Surface = dd->CreateSurface(desc);
    }
    if (!m_Surface) return false;
    m_Width = width;
    m_Height = height;
    m_SystemMemory = systemMemory;
    m_Primary = false;
    m_Loaded = false;
    m_ColorKeyOn = false;
    if (!_ReadPixelFormat()) {
        Release();
        return false;
    }
    if (colorKey) SetColorKey(kDefaultColorKey);
    return true;
}

bool CSurface::_ReadPixelFormat() {
    DDSURFACEDESC2 desc;
    if (!m_Surface->GetSurfaceDesc(&desc)) return false;
    const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
    m_Masks[0] = pf.dwRBitMask;
    m_Masks[1] = pf.dwGBitMask;
    m_Masks[2] = pf.dwBBitMask;
    for (int i = 0; i < 3; ++i) MaskShape(m_Masks[i], m_Shifts[i], m_Widths[i]);
    // 16-bit formats are told apart by their green width: 5-5-5 is depth 15 and 5-6-5 is depth 16.
    // 24 and 32 bits need 8-8-8.
    if (m_Widths[0] == 5 && m_Widths[1] == 5 && m_Widths[2] == 5 && pf.dwRGBBitCount == 16)
        m_Depth = 15;
    else if (m_Widths[0] == 5 && m_Widths[1] == 6 && m_Widths[2] == 5 && pf.dwRGBBitCount == 16)
        m_Depth = 16;
    else if ((pf.dwRGBBitCount == 24 || pf.dwRGBBitCount == 32) && m_Widths[0] == 8 && m_Widths[1] == 8 &&
             m_Widths[2] == 8)
        m_Depth = static_cast<int>(pf.dwRGBBitCount);
    else
        return false;  // only the RGB formats the game draws in
    return true;
}

bool CSurface::_LoadPicture(const std::string& name, bool colorKey, bool systemMemory) {
    CImageFileOpener picture;
    if (!picture.Load(name)) return false;
    int width = 0, height = 0;
    picture.GetSize(width, height);
    // A size of 0 would ask for the primary surface; a huge one is no picture of ours.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    // The picture is drawn through a GDI device context over the new surface's locked pixels.
    if (!_CreateOffscreen(width, height, colorKey, systemMemory)) return false;
    HDC dc = GetDC();
    if (!dc) {
        Release();
        return false;
    }
    picture.BitBlt(dc, 0, 0, 0, 0);
    ReleaseDC(dc);
    picture.Free();
    // The name is kept so Recreate can load the picture again.
    m_FileName = name;
    m_Loaded = true;
    auto plane = std::make_unique<CPixelBuffer>(this);
    // The alpha plane is kept only if the mask file loads, so plain pictures stay kind 21 or 22.
    if (plane->Load(GetMaskFileName(name))) m_AlphaPlane = std::move(plane);
    return true;
}

void CSurface::SetColorKey(COLORREF key) {
    // Without a surface nothing is recorded, not even the colour-key flag.
    if (!m_Surface) return;
    m_ColorKeyOn = true;
    m_ColorKey = key;
    DWORD pixel = ColorToPixel(key, m_Depth);
    m_Surface->SetColorKey(DDCKEY_SRCBLT, pixel, pixel);
}

int CSurface::Lock() {
    if (!m_Surface) return 0;
    // Only the first Lock fills m_Desc; nested calls only count. Returns the new count, or 0
    // without a surface.
    if (m_LockCount == 0) {
        m_Desc = DDSURFACEDESC2{};
        m_Surface->Lock(&m_Desc, DDLOCK_WAIT);
    }
    return ++m_LockCount;
}

void CSurface::Unlock() {
    // Unlock with a count of 0 does nothing.
    if (m_LockCount == 1) {
        if (m_Surface) m_Surface->Unlock();
        m_LockCount = 0;
    } else if (m_LockCount > 1) {
        --m_LockCount;
    }
}

BYTE* CSurface::GetPixels() { return m_LockCount > 0 ? static_cast<BYTE*>(m_Desc.lpSurface) : nullptr; }

BYTE* CSurface::GetAlphaPlane() {
    // An empty plane is made on demand, which also makes GetKind report 23 from then on.
    if (!m_AlphaPlane) m_AlphaPlane = std::make_unique<CPixelBuffer>(this);
    return m_AlphaPlane->GetPixels();
}

HDC CSurface::GetDC() {
    if (!m_Surface) return nullptr;
    Lock();
    BYTE* pixels = GetPixels();
    HDC dc = nullptr;
    if (pixels) {
        GdiPixels target;
        target.bits = pixels;
        target.width = m_Width;
        target.height = m_Height;
        target.pitch = GetPitch();
        target.bpp = m_Depth;
        target.bottomUp = false;
        dc = CreatePixelDC(target);
    }
    // A failed DC gives the lock back; a successful one holds it until ReleaseDC.
    if (!dc) Unlock();
    return dc;
}

void CSurface::ReleaseDC(HDC dc) {
    if (!dc) return;
    DeleteDC(dc);
    Unlock();
}

void CSurface::FillRect(COLORREF color, int left, int top, int right, int bottom) {
    // An empty or inverted rectangle is ignored; the surface's size goes to _FillMemoryRows.
    if (!m_Surface || top >= bottom || right <= left) return;
    Lock();
    _FillMemoryRows(GetPixels(), GetPitch(), m_Depth, m_Width, m_Height, color, RECT{left, top, right, bottom});
    Unlock();
}

bool CSurface::CopyAlphaPlane(const RECT& dst, CSurfaceBase* src, const RECT& srcRect) {
    if (!src || !IsValid() || !src->IsValid()) return false;
    int sw = 0, sh = 0;
    src->GetSize(sw, sh);
    auto inside = [](const RECT& r, int w, int h) {
        return r.left >= 0 && r.top >= 0 && r.right >= 0 && r.bottom >= 0 && r.left <= r.right &&
               r.top <= r.bottom && r.right <= w && r.bottom <= h;
    };
    // Both rectangles must lie fully inside their surfaces.
    if (!inside(dst, m_Width, m_Height) || !inside(srcRect, sw, sh)) return false;
    const long long bw = dst.right - dst.left, bh = dst.bottom - dst.top;
    // The block read from the source has the destination's size: it must fit too.
    if (srcRect.left + bw > sw || srcRect.top + bh > sh) return false;
    // A 24-bit destination plane holds 3 identical bytes per pixel; any other depth holds 1.
    const int dstBytes = m_Depth == 24 ? 3 : 1;
    BYTE* out = GetAlphaPlane();
    if (!out) return false;
    if (src->GetKind() % 10 == 3) {
        const int srcBytes = src->GetBpp() == 24 ? 3 : 1;
        // Sources that are not kinds 21 to 23 store rows bottom-up: in a source 50 rows high, row
        // 0 is read from row 49.
        const bool bottomUp = src->GetKind() / 10 != 2;
        BYTE* in = src->GetAlphaPlane();
        if (!in) return false;
        for (long long y = 0; y < bh; ++y) {
            long long row = srcRect.top + y;
            if (bottomUp) row = sh - 1 - row;
            for (long long x = 0; x < bw; ++x) {
                BYTE a = in[(row * sw + srcRect.left + x) * srcBytes];
                BYTE* d = out + ((dst.top + y) * m_Width + dst.left + x) * dstBytes;
                std::memset(d, a, static_cast<std::size_t>(dstBytes));
            }
        }
    } else {
        // A source with no alpha plane counts as fully opaque, so 255 is written.
        for (long long y = 0; y < bh; ++y)
            std::memset(out + ((dst.top + y) * m_Width + dst.left) * dstBytes, 255,
                        static_cast<std::size_t>(bw * dstBytes));
    }
    return true;
}

void CSurface::BltHardware(CSurfaceBase* src, int x, int y, int clipLeft, int clipTop, int clipRight,
                           int clipBottom) {
    int w = 0, h = 0;
    if (src) src->GetSize(w, h);
    // Blits the whole source at (x, y), clipped to the given rectangle.
    BltHardware(RECT{x, y, x + w, y + h}, src, RECT{0, 0, w, h}, RECT{clipLeft, clipTop, clipRight, clipBottom});
}

void CSurface::BltHardware(CSurfaceBase* src, int x, int y) {
    BltHardware(src, x, y, 0, 0, m_Width, m_Height);
}

void CSurface::BltHardware(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) {
    // Only sources of kinds 21 to 23 are accepted.
    if (!src || !IsValid() || !src->IsValid() || src->GetKind() / 10 != 2) return;
    auto* source = static_cast<CSurface*>(src);
    if (!source->m_Surface || !m_Surface) return;
    // Sources with an alpha plane or in system memory go through the software Blt.
    if (source->GetKind() == 23 || source->m_SystemMemory) {
        Blt(dstRect, src, srcRect, clip);
        return;
    }
    RECT d = dstRect, s = srcRect;
    // Clipping the destination moves the source by the same amount: destination left -5 with clip
    // left 0 gives destination 0 and source left 5.
    if (d.left < clip.left) s.left += clip.left - d.left, d.left = clip.left;
    if (d.top < clip.top) s.top += clip.top - d.top, d.top = clip.top;
    if (d.right > clip.right) s.right -= d.right - clip.right, d.right = clip.right;
    if (d.bottom > clip.bottom) s.bottom -= d.bottom - clip.bottom, d.bottom = clip.bottom;
    s.left = std::max<LONG>(s.left, 0);
    s.top = std::max<LONG>(s.top, 0);
    s.right = std::min<LONG>(s.right, source->m_Width);
    s.bottom = std::min<LONG>(s.bottom, source->m_Height);
    // The source is clamped to its own size, and any part left negative or empty cancels the blit.
    if (d.left < 0 || d.top < 0 || s.left < 0 || s.top < 0) return;
    if (d.right - d.left < 1 || d.bottom - d.top < 1 || s.right - s.left < 1 || s.bottom - s.top < 1) return;
    // A kind-22 source blits with its colour key.
    m_Surface->Blt(&d, source->m_Surface, &s, DDBLT_WAIT | (source->GetKind() == 22 ? DDBLT_KEYSRC : 0));
}

bool CSurface::Restore() {
    // Returns true when the surface was rebuilt or restored.
    int desktop = GetScreenBitsPerPixel();
    if (!m_Surface) return false;
    if (m_Primary) {
        if (!m_Surface->IsLost()) return false;
        if (m_Surface->Restore()) return false;
        Recreate();
        return true;
    }
    int depth = m_Depth == 15 ? 16 : m_Depth;
    // An offscreen surface whose depth (15 counting as 16) differs from the desktop's is
    // re-created: a 16-bit surface after the desktop moves to 32 bits is built anew.
    if (desktop != depth) {
        Recreate();
        return true;
    }
    // System-memory surfaces at the desktop depth are left as they are.
    if (m_SystemMemory || !m_Surface->IsLost()) return false;
    if (!m_Surface->Restore()) Recreate();
    return true;
}

bool CSurface::Recreate() {
    // The primary, plain surfaces and loaded pictures are each rebuilt the way they were first
    // made.
    if (m_Primary) return Create(nullptr, 0, 0, false, false, 0);
    if (!m_Loaded) return Create(nullptr, m_Width, m_Height, m_ColorKeyOn, m_SystemMemory, 0);
    std::string name = m_FileName;
    return Load(name, m_ColorKeyOn, m_SystemMemory, 0);
}

bool CSurface::RestoreAllSurfaces() {
    std::lock_guard<std::recursive_mutex> lock(ListLock());
    // Restoring may re-create a surface, which takes it out of the list and puts it back.
    std::vector<CSurface*> snapshot(SurfaceList().begin(), SurfaceList().end());
    bool any = false;
    // Returns true if at least one surface was restored or rebuilt.
    for (CSurface* s : snapshot)
        if (s->Restore()) any = true;
    return any;
}

void CSurface::RecreateAllSurfaces() {
    std::lock_guard<std::recursive_mutex> lock(ListLock());
    std::vector<CSurface*> snapshot(SurfaceList().begin(), SurfaceList().end());
    // Every listed surface is rebuilt, lost or not.
    for (CSurface* s : snapshot) s->Recreate();
}

void CSurface::SaveBmp(const std::string& name) {
    if (!m_Surface || m_Width <= 0 || m_Height <= 0) return;
    CFile file;
    if (!file.Create(name)) return;
    // Rows hold 3 bytes per pixel, padded to a multiple of 4: a width of 641 gives 1923 bytes,
    // rounded up to 1924.
    const std::uint32_t row = (static_cast<std::uint32_t>(m_Width) * 3 + 3) & ~3u;
    // 54 is the 14-byte file header plus the 40-byte info header. Only size, data offset, header
    // size, width, height, plane count and bit count are written; the rest stays zero.
    const std::uint32_t size = row * static_cast<std::uint32_t>(m_Height) + 54;
    BYTE header[54] = {'B', 'M'};
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(m_Width));
    put32(22, static_cast<std::uint32_t>(m_Height));
    header[26] = 1;
    header[28] = 24;
    file.Write(header, 1, sizeof(header));
    std::vector<BYTE> line(row, 0);
    Lock();
    const BYTE* pixels = GetPixels();
    const int pitch = GetPitch();
    // Rows are written from last to first, the order a bottom-up BMP stores them.
    for (int y = m_Height - 1; y >= 0; --y) {
        const BYTE* in = pixels ? pixels + static_cast<std::ptrdiff_t>(y) * pitch : nullptr;
        // Without pixels, every row is written as zeros.
        for (int x = 0; x < m_Width && in; ++x) {
            BYTE* o = line.data() + 3 * x;
            switch (m_Depth) {
                case 15:
                case 16: {
                    // Each 5- or 6-bit field is moved to the top of its byte in blue, green, red
                    // order; a 5-6-5 pixel of 0xFFFF becomes F8, FC, F8.
                    unsigned p = in[2 * x] | (in[2 * x + 1] << 8);
                    o[0] = static_cast<BYTE>((p << 3) & 0xFF);
                    o[1] = static_cast<BYTE>(m_Depth == 15 ? (p >> 2) & 0xF8 : (p >> 3) & 0xFC);
                    o[2] = static_cast<BYTE>(m_Depth == 15 ? (p >> 7) & 0xF8 : (p >> 8) & 0xF8);
                    break;
                }
                case 24: std::memcpy(o, in + 3 * x, 3); break;
                // 32-bit pixels give their first three bytes.
                default: std::memcpy(o, in + 4 * x, 3); break;
            }
        }
        file.Write(line.data(), 1, row);
    }
    Unlock();
    file.Close();
}
