#include "transitions/band_split_wipe_effect.h"

#include <algorithm>

#include "transitions/surface_rows.h"

namespace {

// n = B * p / 256 bytes of the new picture: first in the rows that take it from
// the left, last in the others.
CRowSplit Split(int r, int rowBytes, int p) {
    const int n = static_cast<int>((static_cast<long long>(rowBytes) * p) >> 8);
    if ((r & 8) != 0) return {true, n};
    return {false, rowBytes - n};
}

void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int bytes, int progress) {
    const int p = ClampProgress(progress);
    SplitRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes,
              [p](int r, int rowBytes) { return Split(r, rowBytes, p); });
}

}  // namespace

void CBandSplitWipeEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress);
}

void CBandSplitWipeEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress);
}

void CBandSplitWipeEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress);
}
