// Effect 22: the new picture grows in place from the centre over the old one.
// One or two blits per frame from the progress alone; the old picture may be of
// any transparency kind.
#pragma once

#include "transitions/blit_effect.h"

class CBoxWipeOutEffect : public CBlitEffectDriver<CBoxWipeOutEffect, true> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
