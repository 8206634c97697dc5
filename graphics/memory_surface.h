// A surface that owns one inner surface, made by Create (a CDIBSurface) or Load
// (a CAlphaImage), and forwards every operation to it. Without one it is empty:
// queries answer 0, false or null and drawing does nothing.
#pragma once

#include <memory>

#include "graphics/surface_base.h"

class CMemorySurface : public CSurfaceBase {
public:
    CMemorySurface() = default;
    ~CMemorySurface() override;
    CMemorySurface(const CMemorySurface&) = delete;
    CMemorySurface& operator=(const CMemorySurface&) = delete;

    bool Create(HWND window, int width, int height, bool colorKey, bool systemMemory, int bpp) override;
    bool Load(const std::string& name, bool colorKey, bool systemMemory, int bpp) override;
    void Release() override;
    void SaveBmp(const std::string& name) override;
    int GetKind() override;
    int GetBpp() override;
    COLORREF GetColorKey() override;
    void SetColorKey(COLORREF key) override;
    bool IsValid() override;
    int Lock() override;
    void Unlock() override;
    BYTE* GetPixels() override;
    BYTE* GetAlphaPlane() override;
    HBITMAP GetBitmap() override;
    HDC GetDC() override;
    void ReleaseDC(HDC dc) override;
    void GetSize(int& width, int& height) override;
    int GetPitch() override;
    void FillRect(COLORREF color, int left, int top, int right, int bottom) override;
    void Fill(COLORREF color) override;
    bool CopyAlphaPlane(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect) override;
    void MapRectToRows(RECT& rect) override;

    using CSurfaceBase::Blt;
    using CSurfaceBase::BltAlpha;
    using CSurfaceBase::BltSmooth;
    using CSurfaceBase::BltSmoothAlpha;
    void BltAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip, int opacity) override;
    void Blt(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) override;
    void BltSmoothAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip,
                        int opacity) override;
    void BltSmooth(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) override;

    // The inner surface (null when empty).
    CSurfaceBase* GetSurface() const { return m_Surface.get(); }

private:
    std::unique_ptr<CSurfaceBase> m_Surface;
};
