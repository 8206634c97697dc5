// Effect 37: the eased push to the left: the new picture enters from the right.
// Moving edges leave trails that fade out over the last eighth of the transition.
#pragma once

#include "transitions/blit_effect.h"
#include "transitions/trail_push.h"

class CTrailPushLeftEffect : public CBlitEffectDriver<CTrailPushLeftEffect>, public CTrailPush {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress) {
        ComposeFrame(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress, false);
    }

    // The transition's begin and end listeners.
    static void OnBegin() { GetInstance().Begin(); }
    static void OnEnd() { GetInstance().End(); }
};
