// A blank drawing surface over a DIB section: 24 or 32 bits, rows bottom-up,
// always accessible (Lock only counts). Text layers and work images use it.
#pragma once

#include <memory>

#include "engine/pixel_buffer.h"
#include "graphics/surface_base.h"

class CDIBSurface : public CSurfaceBase {
public:
    CDIBSurface() = default;
    ~CDIBSurface() override;
    CDIBSurface(const CDIBSurface&) = delete;
    CDIBSurface& operator=(const CDIBSurface&) = delete;

    // bpp 0 means 24; only 24 and 32 are made. Pixels start at zero. The window
    // and systemMemory arguments are not used.
    bool Create(HWND window, int width, int height, bool colorKey, bool systemMemory, int bpp) override;
    // Not supported: false.
    bool Load(const std::string& name, bool colorKey, bool systemMemory, int bpp) override;
    void Release() override;
    int GetKind() override;
    int GetBpp() override { return m_Bpp; }
    COLORREF GetColorKey() override { return m_ColorKey; }
    // Stores the key and turns it on.
    void SetColorKey(COLORREF key) override;
    bool IsValid() override { return m_Bitmap != nullptr; }
    int Lock() override { return ++m_LockCount; }
    void Unlock() override;
    BYTE* GetPixels() override { return m_Bits; }
    BYTE* GetAlphaPlane() override;
    HBITMAP GetBitmap() override { return m_Bitmap; }
    // A new memory device context with the bitmap selected; give it back with ReleaseDC.
    HDC GetDC() override;
    void ReleaseDC(HDC dc) override;
    void GetSize(int& width, int& height) override;
    int GetPitch() override { return m_Pitch; }
    // Fills in the reported depth's pixel format, cut to the surface.
    void FillRect(COLORREF color, int left, int top, int right, int bottom) override;
    void Fill(COLORREF color) override;
    // Not supported: false.
    bool CopyAlphaPlane(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect) override;
    void MapRectToRows(RECT& rect) override;

    // Changes the depth the surface reports, and the blits treat its rows as,
    // without touching the pixels: 15, 16, 24 or 32 when a row of the new depth
    // fits in the pitch. An alpha plane of another layout starts afresh (opaque).
    bool SetBpp(int bpp);

    int GetLockCount() const { return m_LockCount; }

private:
    std::unique_ptr<CPixelBuffer> m_AlphaPlane;
    bool m_ColorKeyOn = false;
    COLORREF m_ColorKey = kDefaultColorKey;
    BYTE* m_Bits = nullptr;
    HBITMAP m_Bitmap = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
    int m_Bpp = 0;
    int m_LockCount = 0;
};
