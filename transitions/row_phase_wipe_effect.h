// Effect 8: the four-phase wipe by rows. Rows of phases 0 and 2 (row & 3) wipe in
// from the left and from the right in the first half of the progress, rows of
// phases 1 and 3 from the right and from the left in the second half.
#pragma once

#include "transitions/transition_effect.h"

class CRowPhaseWipeEffect : public CEffectDriver<CRowPhaseWipeEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
};
