/*
 * Each kernel hands its pixel size, the progress and one group shift to the shared
 * SplitFourPhaseRows, which performs the whole four-phase wipe.
 */
#include "transitions/row_phase_wipe_effect.h"

#include "transitions/surface_rows.h"

namespace {

// The same shift is passed by all three kernels, so every depth splits the rows into phases alike.
constexpr int kGroupShift = 0;  // rows of one phase: 1

}  // namespace

void CRowPhaseWipeEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 2, progress, kGroupShift);
}

void CRowPhaseWipeEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 3, progress, kGroupShift);
}

void CRowPhaseWipeEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                   RECT oldSrc, RECT newSrc, RECT, int progress) {
    SplitFourPhaseRows(target, oldImage, newImage, dst, oldSrc, newSrc, 4, progress, kGroupShift);
}
