/*
 * Holds the drawing paths shared by every surface. The four full blit forms compare the
 * destination and source rectangle sizes and pass the work to a 1:1 blitter or to a scaling one.
 * The short forms build the whole-source rectangles with _WholeSource and call the full forms,
 * clipping to this surface when no clip is given. The full forms are virtual, so a short form
 * reaches a derived surface's override. The memory fill and row-flip helpers are used by derived
 * surfaces on their own pixel memory.
 */
#include "graphics/surface_base.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/blt_copy.h"
#include "graphics/blt_smooth_stretch.h"
#include "graphics/blt_stretch.h"

namespace {
// Sizes are compared in 64 bits so that rectangles at extreme coordinates cannot overflow;
// (0,0,10,10) and (5,5,15,15) are the same size and take the 1:1 path.
bool SameSize(const RECT& a, const RECT& b) {
    return static_cast<long long>(a.right) - a.left == static_cast<long long>(b.right) - b.left &&
           static_cast<long long>(a.bottom) - a.top == static_cast<long long>(b.bottom) - b.top;
}
}  // namespace

std::string GetMaskFileName(const std::string& pictureName) {
    // Without the size check, size() - 3 would wrap and substr would return the whole name, so
    // "ab" would give "abalp" instead of "alp".
    std::string mask = pictureName.size() >= 3 ? pictureName.substr(0, pictureName.size() - 3) : std::string();
    return mask + "alp";
}

void CSurfaceBase::BltAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip,
                            int opacity) {
    // Opacity 0 or below draws nothing and never reaches a blitter.
    if (opacity < 1) return;
    if (SameSize(dstRect, srcRect))
        CBltAlpha::Blt(this, src, dstRect, srcRect, clip, opacity);
    else
        CBltStretchAlpha::Blt(this, src, dstRect, srcRect, clip, opacity);
}

void CSurfaceBase::Blt(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) {
    if (SameSize(dstRect, srcRect))
        CBltCopy::Blt(this, src, dstRect, srcRect, clip, 0);
    else
        CBltStretch::Blt(this, src, dstRect, srcRect, clip, 0);
}

void CSurfaceBase::BltSmoothAlpha(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip,
                                  int opacity) {
    if (opacity < 1) return;
    // Equal sizes need no filtering, so the smooth form shares the plain 1:1 alpha blitter.
    if (SameSize(dstRect, srcRect))
        CBltAlpha::Blt(this, src, dstRect, srcRect, clip, opacity);
    else
        CBltSmoothStretchAlpha::Blt(this, src, dstRect, srcRect, clip, opacity);
}

void CSurfaceBase::BltSmooth(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip) {
    if (SameSize(dstRect, srcRect))
        CBltCopy::Blt(this, src, dstRect, srcRect, clip, 0);
    else
        CBltSmoothStretch::Blt(this, src, dstRect, srcRect, clip, 0);
}

void CSurfaceBase::_FillMemoryRows(BYTE* pixels, int pitch, int bpp, int width, int height, COLORREF color,
                                   RECT rows) {
    const int bytes = BytesPerPixel(bpp);
    // An unknown depth gives 0 bytes per pixel. A row wider than the pitch would run into the next
    // row, so both cases write nothing.
    if (!pixels || !bytes || static_cast<long long>(width) * bytes > pitch) return;
    // The rectangle is cut to the picture; rows (-5, 2, 50, 8) on a 40 x 6 picture fill columns
    // 0..39 of rows 2..5.
    const int left = std::max<LONG>(rows.left, 0), right = std::min<LONG>(rows.right, width);
    const int top = std::max<LONG>(rows.top, 0), bottom = std::min<LONG>(rows.bottom, height);
    if (left >= right || top >= bottom) return;
    const DWORD value = ColorToPixel(color, bpp);
    BYTE pixel[4];
    // Only the first `bytes` bytes are copied per pixel; red (0x0000FF) at depth 16 is 0xF800,
    // stored as 00 F8.
    std::memcpy(pixel, &value, 4);  // little-endian: B, G, R (, X) or the 16-bit value
    for (int y = top; y < bottom; ++y) {
        BYTE* d = pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(left) * bytes;
        for (int x = left; x < right; ++x, d += bytes) std::memcpy(d, pixel, static_cast<std::size_t>(bytes));
    }
}

// Bottom is exclusive, so top and bottom swap through height - v: top 0, bottom 10 on height 100
// become memory rows 90..99 (top 90, bottom 100).
void CSurfaceBase::_FlipRows(RECT& rect, int height) {
    auto flip = [height](LONG v) {
        long long r = static_cast<long long>(height) - v;
        return static_cast<LONG>(std::clamp<long long>(r, INT32_MIN, INT32_MAX));
    };
    LONG top = rect.top;
    rect.top = flip(rect.bottom);
    rect.bottom = flip(top);
}

RECT CSurfaceBase::_OwnArea() {
    int width = 0, height = 0;
    // GetSize is virtual, so the area is that of the derived surface.
    GetSize(width, height);
    return RECT{0, 0, width, height};
}

void CSurfaceBase::_WholeSource(CSurfaceBase* src, int x, int y, RECT& dstRect, RECT& srcRect) {
    int width = 0, height = 0;
    // A null source leaves width and height 0, giving empty rectangles at (x, y).
    if (src) src->GetSize(width, height);
    // Far-off positions saturate rather than wrap; the blit clips them away.
    auto add = [](int a, int b) {
        long long v = static_cast<long long>(a) + b;
        // x 0x7FFFFFF0 with width 100 gives right 0x7FFFFFFF instead of a negative wrap.
        return static_cast<LONG>(v > 0x7FFFFFFF ? 0x7FFFFFFF : v);
    };
    dstRect = RECT{x, y, add(x, width), add(y, height)};
    srcRect = RECT{0, 0, width, height};
}

void CSurfaceBase::BltAlpha(CSurfaceBase* src, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom,
                            int opacity) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    BltAlpha(dstRect, src, srcRect, RECT{clipLeft, clipTop, clipRight, clipBottom}, opacity);
}

void CSurfaceBase::BltAlpha(CSurfaceBase* src, int x, int y, int opacity) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    BltAlpha(dstRect, src, srcRect, _OwnArea(), opacity);
}

void CSurfaceBase::Blt(CSurfaceBase* src, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    Blt(dstRect, src, srcRect, RECT{clipLeft, clipTop, clipRight, clipBottom});
}

void CSurfaceBase::Blt(CSurfaceBase* src, int x, int y) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    Blt(dstRect, src, srcRect, _OwnArea());
}

// Unlike the plain short forms, the smooth ones take their clip as one RECT.
void CSurfaceBase::BltSmoothAlpha(CSurfaceBase* src, int x, int y, const RECT& clip, int opacity) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    BltSmoothAlpha(dstRect, src, srcRect, clip, opacity);
}

void CSurfaceBase::BltSmoothAlpha(CSurfaceBase* src, int x, int y, int opacity) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    BltSmoothAlpha(dstRect, src, srcRect, _OwnArea(), opacity);
}

void CSurfaceBase::BltSmooth(CSurfaceBase* src, int x, int y, const RECT& clip) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    BltSmooth(dstRect, src, srcRect, clip);
}

void CSurfaceBase::BltSmooth(CSurfaceBase* src, int x, int y) {
    RECT dstRect, srcRect;
    _WholeSource(src, x, y, dstRect, srcRect);
    BltSmooth(dstRect, src, srcRect, _OwnArea());
}
