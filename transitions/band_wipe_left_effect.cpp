/*
 * Draws the banded wipe over columns: each Kernel passes its pixel size as a template argument to
 * Draw, which turns the progress into a falling threshold and lets ChooseColumns take a column
 * from the new picture when its BandKey is at or above it.
 */
#include "transitions/band_wipe_left_effect.h"

#include "transitions/surface_rows.h"

namespace {

template <int kBytes>
void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int progress) {
    const int p = ClampProgress(progress);
    // The threshold falls from (width >> 3) + 32 towards 0 as progress rises; e.g. width 640 at
    // progress 64 gives 112 * 192 >> 8 = 84.
    const int threshold = static_cast<int>(((static_cast<long long>(RectWidth(dst) >> 3) + 32) * (256 - p)) >> 8);
    ChooseColumns<kBytes>(target, oldImage, newImage, dst, oldSrc, newSrc,
                          [=](int c) { return BandKey(c) >= threshold; });
}

}  // namespace

void CBandWipeLeftEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw<2>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CBandWipeLeftEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw<3>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CBandWipeLeftEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw<4>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}
