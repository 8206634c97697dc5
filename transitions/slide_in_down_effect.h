// Effect 19: the new picture slides down from above over the old one, which stays; its bottom edge enters first.
// One or two blits per frame from the progress alone; the old picture may be of
// any transparency kind.
#pragma once

#include "transitions/blit_effect.h"

class CSlideInDownEffect : public CBlitEffectDriver<CSlideInDownEffect, true> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
