// Effect 32: the horizontal wave shake: the new picture swings sideways on a sine wave of
// up to 30 pixels, twice over the transition. The uncovered strip is black; the old
// picture is not drawn.
#pragma once

#include "transitions/blit_effect.h"

class CWaveShakeHorizontalEffect : public CBlitEffectDriver<CWaveShakeHorizontalEffect> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
