/*
 * Draws the row blinds. Each kernel passes its pixel size to Draw, which turns the progress into
 * an edge and has ChooseRows take from the new picture every row whose place in its 32-row band is
 * at or past the edge.
 */
#include "transitions/row_blinds_effect.h"

#include "transitions/surface_rows.h"

namespace {

void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int bytes, int progress) {
    const int p = ClampProgress(progress);
    // The edge is 32 at p = 0, where no row qualifies, and 0 at p = 256, where every row does. For
    // example, p = 100 gives 156 >> 3 = 19, so rows 19 to 31 of each band are new.
    const int edge = (256 - p) >> 3;
    ChooseRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes, [=](int r) { return (r & 31) >= edge; });
}

}  // namespace

void CRowBlindsEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress);
}

void CRowBlindsEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress);
}

void CRowBlindsEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress);
}
