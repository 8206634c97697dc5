// Effect 20: the new picture slides in from the left over the old one, which stays; its right edge enters first.
// One or two blits per frame from the progress alone; the old picture may be of
// any transparency kind.
#pragma once

#include "transitions/blit_effect.h"

class CSlideInRightEffect : public CBlitEffectDriver<CSlideInRightEffect, true> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
