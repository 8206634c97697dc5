// Effect 17: the banded wipe from the top. The new picture sweeps from memory
// row 0 towards the last row with a saw-toothed edge of 32-row bands. Row keys
// are absolute; the threshold spans the keys of every row up to dst's bottom
// edge, so an area that starts below row 0 still runs from wholly old at
// progress 0 to wholly new at 256.
#pragma once

#include "transitions/transition_effect.h"

class CBandWipeDownEffect : public CEffectDriver<CBandWipeDownEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
};
