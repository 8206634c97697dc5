/*
 * Draws effect 10 at each pixel depth by handing the surfaces and rectangles to SplitFourPhaseRows
 * with the pixel size in bytes (2 for the 15- and 16-bit kernels, 3 and 4 for 24 and 32) and a
 * group shift of 3. The clip rectangle is taken but not used.
 */
#include "transitions/band_phase_wipe_effect.h"

#include "transitions/surface_rows.h"

namespace {

// Shifting a row index right by 3 gives its band; row 19 is in band 2, since 19 >> 3 is 2.
constexpr int kGroupShift = 3;  // rows of one phase: 8

}  // namespace

void CBandPhaseWipeEffect::Kernel15(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    // The 15-bit kernel uses the same 2-byte pixel size as the 16-bit one, so both take the same
    // path.
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress, kGroupShift);
}

void CBandPhaseWipeEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress, kGroupShift);
}

void CBandPhaseWipeEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress, kGroupShift);
}

void CBandPhaseWipeEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress, kGroupShift);
}
