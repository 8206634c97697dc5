/*
 * Draws the banded wipe over rows: each Kernel passes its pixel size to Draw, which turns the
 * progress into a threshold that falls as progress rises and lets ChooseRows take a row from the
 * new picture when its BandKey is at or above it.
 */
#include "transitions/band_wipe_up_effect.h"

#include "transitions/surface_rows.h"

namespace {

void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int bytes, int progress) {
    const int p = ClampProgress(progress);
    // The threshold runs from (height >> 3) + 32 at progress 0 down to 0 when progress reaches
    // 256; e.g. height 480 at progress 192 gives 92 * 64 >> 8 = 23.
    const int threshold = static_cast<int>(((static_cast<long long>(RectHeight(dst) >> 3) + 32) * (256 - p)) >> 8);
    ChooseRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes, [=](int r) { return BandKey(r) >= threshold; });
}

}  // namespace

void CBandWipeUpEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                 RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress);
}

void CBandWipeUpEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                 RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress);
}

void CBandWipeUpEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                 RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress);
}
