/*
 * Draws the banded wipe one frame at a time: each Kernel passes its pixel size to Draw, which
 * turns the progress into a key threshold and lets ChooseRows take each row from the new or the
 * old picture by comparing the row's BandKey with it.
 */
#include "transitions/band_wipe_down_effect.h"

#include "transitions/surface_rows.h"

namespace {

void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int bytes, int progress) {
    const int p = ClampProgress(progress);
    // The threshold climbs from 0 with progress up to (height >> 3) + 32, with the product in 64
    // bits; e.g. height 480 at progress 128 gives 128 * 92 >> 8 = 46.
    const int threshold = static_cast<int>((static_cast<long long>(p) * ((RectHeight(dst) >> 3) + 32)) >> 8);
    ChooseRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes, [=](int r) { return BandKey(r) < threshold; });
}

}  // namespace

void CBandWipeDownEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress);
}

void CBandWipeDownEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress);
}

void CBandWipeDownEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress);
}
