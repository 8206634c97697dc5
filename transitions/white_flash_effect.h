// Effect 31: the white flash. Every frame of the transition is white, over the
// whole target whatever the destination and clip; the progress is not read.
#pragma once

#include "transitions/blit_effect.h"

class CWhiteFlashEffect : public CBlitEffectDriver<CWhiteFlashEffect> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
