// Effect 34: the horizontal jitter: the new picture jumps 3 pixels left and right,
// flipping every 8 progress units. The uncovered strip is black; the old
// picture is not drawn.
#pragma once

#include "transitions/blit_effect.h"

class CJitterHorizontalEffect : public CBlitEffectDriver<CJitterHorizontalEffect> {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);
};
