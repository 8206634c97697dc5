// Effect 33: the vertical wave shake: the new picture swings up and down on a sine wave
// of up to 20 pixels, twice over the transition. The uncovered strip is black; the old
// picture is not drawn.
#pragma once

#include "transitions/blit_effect.h"

class CWaveShakeVerticalEffect : public CBlitEffectDriver<CWaveShakeVerticalEffect> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
