// Effect 17: the banded wipe from the top. The new picture sweeps from memory
// row 0 towards the last row with a saw-toothed edge of 32-row bands. Row keys
// are absolute while the threshold spans the keys of dst's own height, so an
// area that starts well below row 0 keeps rows old at progress 256 (the
// transition's closing copy of the new picture replaces them).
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
