// Effect 9: the band wipe. Bands of 8 rows alternate: rows 8-15, 24-31, ... take
// the new picture in from the left, rows 0-7, 16-23, ... from the right.
#pragma once

#include "transitions/transition_effect.h"

class CBandSplitWipeEffect : public CEffectDriver<CBandSplitWipeEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
};
