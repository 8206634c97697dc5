#include "transitions/band_phase_wipe_effect.h"

#include <algorithm>

#include "transitions/surface_rows.h"

namespace {

// len grows from 0 to B bytes over the first half of the progress, rest over the
// second half. Phase 0: len new bytes first; 1: rest new bytes last; 2: len new
// bytes last; 3: rest new bytes first, lagging 2 bytes behind until the row is
// complete (at the end of the progress the whole row is new).
CRowSplit Split(int r, int rowBytes, int p) {
    const long long b = rowBytes;
    const int len = p <= 128 ? static_cast<int>((b * p) >> 7) : rowBytes;
    const int rest = p <= 128 ? 0 : static_cast<int>(((p - 128) * b) >> 7);
    switch ((r >> 3) & 3) {
        case 0:
            return {true, len};
        case 1:
            return {false, rowBytes - rest};
        case 2:
            return {false, rowBytes - len};
        default:
            return {true, rest >= rowBytes ? rowBytes : std::max(rest - 2, 0)};
    }
}

void Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int bytes, int progress) {
    const int p = ClampProgress(progress);
    SplitRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes,
              [p](int r, int rowBytes) { return Split(r, rowBytes, p); });
}

}  // namespace

void CBandPhaseWipeEffect::Kernel15(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress);
}

void CBandPhaseWipeEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress);
}

void CBandPhaseWipeEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress);
}

void CBandPhaseWipeEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Draw(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress);
}
