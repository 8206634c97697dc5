// Effect 36: the eased push to the right: the new picture enters from the left.
// Moving edges leave trails that fade out over the last eighth of the transition.
#pragma once

#include "transitions/blit_effect.h"
#include "transitions/trail_push.h"

class CTrailPushRightEffect : public CBlitEffectDriver<CTrailPushRightEffect>, public CTrailPush {
public:
    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress) {
        ComposeFrame(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress, true);
    }

    // The transition's begin and end listeners.
    static void OnBegin() { GetInstance().Begin(); }
    static void OnEnd() { GetInstance().End(); }
};
