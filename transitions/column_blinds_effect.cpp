/*
 * Draws the column blinds: each Kernel passes its pixel size to Draw, which derives one edge from
 * the progress and lets ChooseColumns take a column from the new picture when its position inside
 * its 32-column band is at or past that edge.
 */
#include "transitions/column_blinds_effect.h"

#include "transitions/surface_rows.h"

namespace {

template <int kBytes>
void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int progress) {
    const int p = ClampProgress(progress);
    // Progress 0 gives edge 32, so no position 0..31 is new; progress 128 gives 16, so positions
    // 16..31 of each band are new; progress 256 gives 0, so all are.
    const int edge = (256 - p) >> 3;
    ChooseColumns<kBytes>(target, oldImage, newImage, dst, oldSrc, newSrc, [=](int c) { return (c & 31) >= edge; });
}

}  // namespace

void CColumnBlindsEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw<2>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CColumnBlindsEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw<3>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CColumnBlindsEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw<4>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}
