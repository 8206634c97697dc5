// A picture loaded from a file, with the alpha plane of its mask file when there
// is one. Rows bottom-up; drawn from, and filled, but never a GDI target.
#pragma once

#include <memory>

#include "engine/image_file.h"
#include "engine/pixel_buffer.h"
#include "graphics/surface_base.h"

class CAlphaImage : public CSurfaceBase {
public:
    CAlphaImage() = default;
    ~CAlphaImage() override;
    CAlphaImage(const CAlphaImage&) = delete;
    CAlphaImage& operator=(const CAlphaImage&) = delete;

    // Not supported: false.
    bool Create(HWND window, int width, int height, bool colorKey, bool systemMemory, int bpp) override;
    // Reads the picture and, when it opens, the mask file beside it (a missing
    // mask is no error). colorKey turns the pure-green key on.
    bool Load(const std::string& name, bool colorKey, bool systemMemory, int bpp) override;
    void Release() override;
    int GetKind() override;
    // The picture's depth: 24, or 32 for a 32-bit picture; 0 when empty.
    int GetBpp() override;
    COLORREF GetColorKey() override { return m_ColorKey; }
    // Stores the key only; whether it is on was decided by Load.
    void SetColorKey(COLORREF key) override { m_ColorKey = key; }
    bool IsValid() override { return m_Image != nullptr; }
    int Lock() override { return ++m_LockCount; }
    void Unlock() override;
    BYTE* GetPixels() override;
    BYTE* GetAlphaPlane() override;
    HDC GetDC() override { return nullptr; }
    void ReleaseDC(HDC) override {}
    void GetSize(int& width, int& height) override;
    int GetPitch() override { return m_Pitch; }
    void FillRect(COLORREF color, int left, int top, int right, int bottom) override;
    void Fill(COLORREF color) override;
    // Not supported: false.
    bool CopyAlphaPlane(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect) override;
    void MapRectToRows(RECT& rect) override;

private:
    bool m_ColorKeyOn = false;
    COLORREF m_ColorKey = kDefaultColorKey;
    int m_Pitch = 0;
    int m_Bpp = 0;
    int m_LockCount = 0;
    std::unique_ptr<CPixelBuffer> m_AlphaPlane;
    std::unique_ptr<CImageFileOpener> m_Image;
};
