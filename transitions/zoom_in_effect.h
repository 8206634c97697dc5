// Effect 23: the whole new picture zooms out of the centre over the old one.
// One or two blits per frame from the progress alone; the old picture may be of
// any transparency kind.
#pragma once

#include "transitions/blit_effect.h"

class CZoomInEffect : public CBlitEffectDriver<CZoomInEffect, true> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
