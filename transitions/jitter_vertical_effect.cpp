/*
 * Draws the new picture shifted vertically by JitterShift of the progress; the old picture and its
 * rectangle go unused.
 */
#include "transitions/jitter_vertical_effect.h"

#include "transitions/shake_effect.h"

void CJitterVerticalEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase* newImage, RECT dst, RECT,
                                    RECT newSrc, RECT clip, int progress) {
    DrawShiftedImage(target, newImage, dst, newSrc, clip, EShakeAxis::kVertical, JitterShift(progress));
}
