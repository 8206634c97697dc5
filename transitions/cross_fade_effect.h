// Effect 2: the cross-fade, the three-image blend of CBltAlpha.
#pragma once

#include "transitions/transition_effect.h"

class CCrossFadeEffect : public CTransitionEffect {
public:
    // Draws only when the target and both pictures have the same depth;
    // CBltAlpha::Blend3 clips, checks the kinds and locks.
    static void Blend3(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                       RECT newSrc, RECT clip, int progress);
};
