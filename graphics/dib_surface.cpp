/*
 * Wraps a GDI DIB section as a 24- or 32-bit surface whose pixels are reached directly through
 * m_Bits. Create releases any earlier bitmap first, and Release frees the section together with
 * the alpha plane that GetAlphaPlane makes on first use. FillRect flips a rectangle's rows with
 * MapRectToRows before filling, while Fill covers the whole height and needs no flip. Load and
 * CopyAlphaPlane always return false.
 */
#include "graphics/dib_surface.h"

#include "platform/gdi.h"

CDIBSurface::~CDIBSurface() { Release(); }

bool CDIBSurface::Create(HWND, int width, int height, bool colorKey, bool, int bpp) {
    Release();
    if (width < 1 || height < 1) return false;
    // A bpp of 0 selects 24.
    if (bpp == 0) bpp = 24;
    if (bpp != 24 && bpp != 32) return false;
    BITMAPINFO info = MakeBitmapInfo(width, height, static_cast<WORD>(bpp));
    void* bits = nullptr;
    m_Bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_Bitmap) return false;
    m_Bits = static_cast<BYTE*>(bits);
    m_Width = width;
    m_Height = height;
    m_Bpp = bpp;
    // 24-bit rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded to 16.
    m_Pitch = bpp == 24 ? (width * 3 + 3) & ~3 : width * 4;
    m_ColorKeyOn = colorKey;
    // The key is reset on every Create, even when colour keying is off.
    m_ColorKey = kDefaultColorKey;
    return true;
}

bool CDIBSurface::Load(const std::string&, bool, bool, int) { return false; }

void CDIBSurface::Release() {
    if (m_Bitmap) DeleteObject(m_Bitmap);
    m_Bitmap = nullptr;
    m_Bits = nullptr;
    m_AlphaPlane.reset();
    m_Width = m_Height = m_Pitch = m_Bpp = 0;
}

int CDIBSurface::GetKind() {
    // An alpha plane takes precedence over the colour-key setting.
    if (m_AlphaPlane) return kFamilyDIB * 10 + kKindAlphaPlane;
    return kFamilyDIB * 10 + (m_ColorKeyOn ? kKindColorKey : kKindOpaque);
}

void CDIBSurface::SetColorKey(COLORREF key) {
    m_ColorKey = key;
    m_ColorKeyOn = true;
}

void CDIBSurface::Unlock() {
    // An Unlock without a matching Lock is ignored instead of going negative.
    if (m_LockCount > 0) --m_LockCount;
}

BYTE* CDIBSurface::GetAlphaPlane() {
    if (!m_AlphaPlane) m_AlphaPlane = std::make_unique<CPixelBuffer>(this);
    return m_AlphaPlane->GetPixels();
}

HDC CDIBSurface::GetDC() {
    if (!m_Bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // If the bitmap cannot be selected, the DC is deleted and null is returned. A non-null DC must
    // go back through ReleaseDC, which deletes it.
    if (dc && !SelectObject(dc, m_Bitmap)) {
        DeleteDC(dc);
        return nullptr;
    }
    return dc;
}

void CDIBSurface::ReleaseDC(HDC dc) {
    if (dc) DeleteDC(dc);
}

void CDIBSurface::GetSize(int& width, int& height) {
    width = m_Width;
    height = m_Height;
}

void CDIBSurface::FillRect(COLORREF color, int left, int top, int right, int bottom) {
    RECT rows{left, top, right, bottom};
    MapRectToRows(rows);
    _FillMemoryRows(m_Bits, m_Pitch, m_Bpp, m_Width, m_Height, color, rows);
}

void CDIBSurface::Fill(COLORREF color) {
    _FillMemoryRows(m_Bits, m_Pitch, m_Bpp, m_Width, m_Height, color, RECT{0, 0, m_Width, m_Height});
}

bool CDIBSurface::CopyAlphaPlane(const RECT&, CSurfaceBase*, const RECT&) { return false; }

void CDIBSurface::MapRectToRows(RECT& rect) { _FlipRows(rect, m_Height); }

bool CDIBSurface::SetBpp(int bpp) {
    if (!m_Bitmap) return false;
    const int bytes = BytesPerPixel(bpp);
    // The new depth must fit the existing pitch. For example, width 10 at 24 bits has a pitch of
    // 32, which holds 3 bytes per pixel (30) but not 4 (40).
    if (!bytes || static_cast<long long>(m_Width) * bytes > m_Pitch) return false;
    const bool planeLayoutChanges = (bpp == 24) != (m_Bpp == 24);
    m_Bpp = bpp;
    // The plane is freed only when switching to or from 24 bits changes its layout.
    if (m_AlphaPlane && planeLayoutChanges) m_AlphaPlane->Free();
    return true;
}
