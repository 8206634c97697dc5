// Effect 16: the banded wipe from the right. The new picture sweeps from the
// last column towards column 0 (counted from the drawn area's left edge) with a
// saw-toothed edge of 32-column bands.
#pragma once

#include "transitions/transition_effect.h"

class CBandWipeLeftEffect : public CEffectDriver<CBandWipeLeftEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
};
