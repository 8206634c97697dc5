// Effect 27: a wipe from the left edge rightwards; both pictures stay in place.
// One or two blits per frame from the progress alone; the old picture may be of
// any transparency kind.
#pragma once

#include "transitions/blit_effect.h"

class CWipeRightEffect : public CBlitEffectDriver<CWipeRightEffect, true> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
