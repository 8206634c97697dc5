// The surface interface: every picture, drawing target and work image. A
// surface's kind is family x 10 + transparency (1 opaque, 2 colour-keyed, 3 with
// an alpha plane); its depth is 15 (5-5-5), 16 (5-6-5), 24 (B, G, R) or 32
// (0x00RRGGBB). Colours cross the interface as COLORREF (0x00BBGGRR).
// Rectangles are (left, top, right, bottom), right and bottom exclusive, top-down
// as the caller sees the picture.
#pragma once

#include <string>

#include "engine/pixel_buffer_owner.h"
#include "platform/wintypes.h"

// Surface families.
inline constexpr int kFamilyDIB = 0;
inline constexpr int kFamilyAlphaImage = 1;
inline constexpr int kFamilyDirectDraw = 2;
// Transparency of a kind (kind % 10).
inline constexpr int kKindOpaque = 1;
inline constexpr int kKindColorKey = 2;
inline constexpr int kKindAlphaPlane = 3;

// The colour key a surface gets when made with the colour-key flag: pure green.
inline constexpr COLORREF kDefaultColorKey = 0x00FF00;

// COLORREF to a pixel of each depth.
constexpr WORD ColorTo555(COLORREF c) {
    return static_cast<WORD>(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
}
constexpr WORD ColorTo565(COLORREF c) {
    return static_cast<WORD>(((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
}
constexpr DWORD ColorTo32(COLORREF c) {
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}
// The pixel value of c at a depth (24 bits: 0x00RRGGBB, stored B, G, R); 0 for other depths.
constexpr DWORD ColorToPixel(COLORREF c, int bpp) {
    switch (bpp) {
        case 15:
            return ColorTo555(c);
        case 16:
            return ColorTo565(c);
        case 24:
        case 32:
            return ColorTo32(c);
        default:
            return 0;
    }
}
// Bytes per pixel of a depth (15 and 16 are 2); 0 for other depths.
constexpr int BytesPerPixel(int bpp) {
    return bpp == 15 || bpp == 16 ? 2 : bpp == 24 ? 3 : bpp == 32 ? 4 : 0;
}

// The mask file of a picture: its name with the last three characters replaced
// by "alp" ("obj\a.bmp" -> "obj\a.alp"). Names shorter than three give "alp".
std::string GetMaskFileName(const std::string& pictureName);

class CSurfaceBase : public CPixelBufferOwner {
public:
    ~CSurfaceBase() override = default;

    virtual bool Create(HWND window, int width, int height, bool colorKey, bool systemMemory, int bpp) = 0;
    virtual bool Load(const std::string& name, bool colorKey, bool systemMemory, int bpp) = 0;
    // Frees pixels, alpha plane and system objects; the object stays reusable.
    virtual void Release() = 0;
    // Writes the surface as a 24-bit BMP; surfaces that cannot do nothing.
    virtual void SaveBmp(const std::string&) {}
    // GetKind, GetBpp and GetSize come from CPixelBufferOwner.
    virtual COLORREF GetColorKey() = 0;
    virtual void SetColorKey(COLORREF key) = 0;
    virtual bool IsValid() = 0;
    // Nesting count after the lock; pixels are read and written only while locked.
    virtual int Lock() = 0;
    virtual void Unlock() = 0;
    // Memory row 0; null when unavailable.
    virtual BYTE* GetPixels() = 0;
    // The alpha plane's bytes; creates an (all-opaque) plane first when there is
    // none, after which the surface reports kind x3.
    virtual BYTE* GetAlphaPlane() = 0;
    virtual HBITMAP GetBitmap() { return nullptr; }
    virtual HDC GetDC() = 0;
    virtual void ReleaseDC(HDC dc) = 0;
    virtual int GetPitch() = 0;
    virtual void FillRect(COLORREF color, int left, int top, int right, int bottom) = 0;
    virtual void Fill(COLORREF color) = 0;
    virtual bool CopyAlphaPlane(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect) = 0;
    // Turns a top-down rectangle into memory rows (a flip on bottom-up surfaces).
    virtual void MapRectToRows(RECT& rect) = 0;

    // Full forms: equal rectangle sizes draw 1:1, different sizes scale (nearest
    // pixel for Blt and BltAlpha, bilinear for the smooth forms). Opacity 0..255.
    virtual void BltAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip, int opacity);
    virtual void Blt(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip);
    virtual void BltSmoothAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip,
                                int opacity);
    virtual void BltSmooth(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip);

    // Short forms: the whole source at (x, y), clipped to the given rectangle or
    // to this surface.
    void BltAlpha(CSurfaceBase* src, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom,
                  int opacity);
    void BltAlpha(CSurfaceBase* src, int x, int y, int opacity);
    void Blt(CSurfaceBase* src, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom);
    void Blt(CSurfaceBase* src, int x, int y);
    void BltSmoothAlpha(CSurfaceBase* src, int x, int y, const RECT& clip, int opacity);
    void BltSmoothAlpha(CSurfaceBase* src, int x, int y, int opacity);
    void BltSmooth(CSurfaceBase* src, int x, int y, const RECT& clip);
    void BltSmooth(CSurfaceBase* src, int x, int y);

protected:
    // Writes color (converted to the depth) into the memory rows top .. bottom - 1,
    // columns left .. right - 1, after cutting the rectangle to the picture.
    static void _FillMemoryRows(BYTE* pixels, int pitch, int bpp, int width, int height, COLORREF color, RECT rows);
    // The flip of a top-down rectangle into bottom-up memory rows, saturating.
    static void _FlipRows(RECT& rect, int height);
    // (0, 0, width, height) of this surface.
    RECT _OwnArea();
    // The rectangles of a short form: (x, y) + the source's size, and the source's area.
    static void _WholeSource(CSurfaceBase* src, int x, int y, RECT& dstRect, RECT& srcRect);
};
