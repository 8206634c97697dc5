// Effect 15: the banded wipe from the bottom. The new picture sweeps from the
// last memory row towards row 0 with a saw-toothed edge of 32-row bands.
// Row keys are absolute while the threshold spans the keys of dst's own height,
// so an area that starts well below row 0 has rows already new at progress 0
// (the transition's closing copy of the new picture settles the end).
#pragma once

#include "transitions/transition_effect.h"

class CBandWipeUpEffect : public CEffectDriver<CBandWipeUpEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
};
