/*
 * Keeps at most one inner surface in a unique pointer and passes each call through to it. Create
 * builds a CDIBSurface and Load builds a CAlphaImage, and either one replaces whatever surface was
 * held before. Every forwarder tests for the inner surface first, so an empty object gives back a
 * fixed 0, false or null and skips drawing. Release tells the inner surface to release its
 * resources and then drops it.
 */
#include "graphics/memory_surface.h"

#include "graphics/alpha_image.h"
#include "graphics/dib_surface.h"

CMemorySurface::~CMemorySurface() { Release(); }

// The old inner surface is destroyed when the new one is assigned, before the new one is tried, so
// a failure here also loses what was held. A failed inner Create is reset, which leaves the object
// empty rather than holding a surface that was never made.
bool CMemorySurface::Create(HWND window, int width, int height, bool colorKey, bool systemMemory, int bpp) {
    m_Surface = std::make_unique<CDIBSurface>();
    if (!m_Surface->Create(window, width, height, colorKey, systemMemory, bpp)) {
        m_Surface.reset();
        return false;
    }
    return true;
}

// This works the same way as Create, with a CAlphaImage loaded from the named file. On failure the
// object ends up empty, not holding the earlier surface.
bool CMemorySurface::Load(const std::string& name, bool colorKey, bool systemMemory, int bpp) {
    m_Surface = std::make_unique<CAlphaImage>();
    if (!m_Surface->Load(name, colorKey, systemMemory, bpp)) {
        m_Surface.reset();
        return false;
    }
    return true;
}

// The inner surface's own Release runs before the pointer drops it. On an empty object this does
// nothing.
void CMemorySurface::Release() {
    if (m_Surface) m_Surface->Release();
    m_Surface.reset();
}

void CMemorySurface::SaveBmp(const std::string& name) {
    if (m_Surface) m_Surface->SaveBmp(name);
}

// An empty object reports a kind of 0, a depth of 0 and a colour key of 0.
int CMemorySurface::GetKind() { return m_Surface ? m_Surface->GetKind() : 0; }
int CMemorySurface::GetBpp() { return m_Surface ? m_Surface->GetBpp() : 0; }
COLORREF CMemorySurface::GetColorKey() { return m_Surface ? m_Surface->GetColorKey() : 0; }
void CMemorySurface::SetColorKey(COLORREF key) {
    if (m_Surface) m_Surface->SetColorKey(key);
}
// This is true only when an inner surface exists and that surface reports itself valid.
bool CMemorySurface::IsValid() { return m_Surface && m_Surface->IsValid(); }
int CMemorySurface::Lock() { return m_Surface ? m_Surface->Lock() : 0; }
void CMemorySurface::Unlock() {
    if (m_Surface) m_Surface->Unlock();
}
BYTE* CMemorySurface::GetPixels() { return m_Surface ? m_Surface->GetPixels() : nullptr; }
BYTE* CMemorySurface::GetAlphaPlane() { return m_Surface ? m_Surface->GetAlphaPlane() : nullptr; }
HBITMAP CMemorySurface::GetBitmap() { return m_Surface ? m_Surface->GetBitmap() : nullptr; }
HDC CMemorySurface::GetDC() { return m_Surface ? m_Surface->GetDC() : nullptr; }
void CMemorySurface::ReleaseDC(HDC dc) {
    if (m_Surface) m_Surface->ReleaseDC(dc);
}
// Both outputs are zeroed first, so an empty object reports 0 x 0 instead of leaving the caller's
// values unchanged.
void CMemorySurface::GetSize(int& width, int& height) {
    width = height = 0;
    if (m_Surface) m_Surface->GetSize(width, height);
}
int CMemorySurface::GetPitch() { return m_Surface ? m_Surface->GetPitch() : 0; }
void CMemorySurface::FillRect(COLORREF color, int left, int top, int right, int bottom) {
    if (m_Surface) m_Surface->FillRect(color, left, top, right, bottom);
}
void CMemorySurface::Fill(COLORREF color) {
    if (m_Surface) m_Surface->Fill(color);
}
// This is false when the object is empty, and otherwise it is the inner surface's answer with src
// passed on as given.
bool CMemorySurface::CopyAlphaPlane(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect) {
    return m_Surface && m_Surface->CopyAlphaPlane(dstRect, src, srcRect);
}
void CMemorySurface::MapRectToRows(RECT& rect) {
    if (m_Surface) m_Surface->MapRectToRows(rect);
}

// The four blits forward unchanged. The using-declarations in the header keep the base class's
// other overloads of these names visible next to the overrides.
void CMemorySurface::BltAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip,
                              int opacity) {
    if (m_Surface) m_Surface->BltAlpha(dstRect, src, srcRect, clip, opacity);
}
void CMemorySurface::Blt(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) {
    if (m_Surface) m_Surface->Blt(dstRect, src, srcRect, clip);
}
void CMemorySurface::BltSmoothAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip,
                                    int opacity) {
    if (m_Surface) m_Surface->BltSmoothAlpha(dstRect, src, srcRect, clip, opacity);
}
void CMemorySurface::BltSmooth(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) {
    if (m_Surface) m_Surface->BltSmooth(dstRect, src, srcRect, clip);
}
