// Effect 35: the vertical jitter: the new picture jumps 3 pixels up and down, flipping
// every 8 progress units. The uncovered strip is black; the old
// picture is not drawn.
#pragma once

#include "transitions/blit_effect.h"

class CJitterVerticalEffect : public CBlitEffectDriver<CJitterVerticalEffect> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
