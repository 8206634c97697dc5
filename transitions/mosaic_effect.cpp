/*
 * Draws the mosaic: each Kernel hands SwitchAtHalfway its Apply member, and each Apply calls
 * DrawBlocks with its pixel size. DrawBlocks walks the destination in square blocks. It fills the
 * first row of each band of blocks pixel by pixel with each block's top-left source colour, then
 * copies that row down the rest of the band.
 */
#include "transitions/mosaic_effect.h"

#include <algorithm>
#include <cstring>

#include "transitions/surface_rows.h"

namespace {

template <int kBytes>
void DrawBlocks(CSurfaceBase* destination, CSurfaceBase* source, const RECT& dstRect, const RECT& srcRect, int level) {
    const int q = std::clamp(level, 0, 256);
    // Size falls from 64 at level 0 to 32 at 128 and 14 at 200; levels above 248 give 1 or 0,
    // raised to 2, since a size of 0 would never advance the loops.
    int size = (256 - q) / 4;
    if (size <= 1) size = 2;
    const int w = RectWidth(dstRect), h = RectHeight(dstRect);
    const CSurfaceRows to(destination, dstRect, kBytes), from(source, srcRect, kBytes);
    for (int top = 0; top < h; top += size) {
        const int bottom = std::min(top + size, h);
        const BYTE* s = from.Row(top);
        // The first row of the block band is drawn, the others copy it.
        BYTE* first = to.Row(top);
        for (int left = 0; left < w; left += size) {
            const int right = std::min(left + size, w);
            // Every pixel of the block in this row takes the source pixel at column left of the
            // band's first row, so a block cut at the right edge still takes its colour from its
            // own corner.
            for (int x = left; x < right; ++x) std::memcpy(first + x * kBytes, s + left * kBytes, kBytes);
        }
        // Later rows copy the finished first row whole rather than reading the source again.
        for (int j = top + 1; j < bottom; ++j) std::memcpy(to.Row(j), first, static_cast<std::size_t>(w) * kBytes);
    }
}

}  // namespace

void CMosaicEffect::Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    DrawBlocks<2>(destination, source, dstRect, srcRect, level);
}
void CMosaicEffect::Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    DrawBlocks<3>(destination, source, dstRect, srcRect, level);
}
void CMosaicEffect::Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    DrawBlocks<4>(destination, source, dstRect, srcRect, level);
}

void CMosaicEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CMosaicEffect::Apply16, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
void CMosaicEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CMosaicEffect::Apply24, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
void CMosaicEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CMosaicEffect::Apply32, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
