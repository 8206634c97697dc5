// Effect 31: the white flash. Every frame of the transition is white; the
// progress is not read.
#pragma once

#include "transitions/blit_effect.h"

class CWhiteFlashEffect : public CBlitEffectDriver<CWhiteFlashEffect> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
