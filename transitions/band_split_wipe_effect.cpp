/*
 * Draws this wipe at 16, 24 and 32 bits by handing the surfaces and rectangles to
 * SplitAlternateRows with the pixel size in bytes (2, 3 or 4) and kGroupBit. The clip rectangle is
 * taken but not used.
 */
#include "transitions/band_split_wipe_effect.h"

#include "transitions/surface_rows.h"

namespace {

// Passed unchanged as the last argument of SplitAlternateRows by every kernel below.
constexpr int kGroupBit = 8;

}  // namespace

void CBandSplitWipeEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    // 2 bytes per pixel for 16-bit surfaces.
    SplitAlternateRows(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress, kGroupBit);
}

void CBandSplitWipeEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitAlternateRows(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress, kGroupBit);
}

void CBandSplitWipeEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitAlternateRows(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress, kGroupBit);
}
