/*
 * Draws the new picture shifted horizontally by JitterShift of the progress through
 * DrawShiftedImage; the old picture and its rectangle are ignored.
 */
#include "transitions/jitter_horizontal_effect.h"

#include "transitions/shake_effect.h"

void CJitterHorizontalEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase* newImage, RECT dst, RECT,
                                      RECT newSrc, RECT clip, int progress) {
    DrawShiftedImage(target, newImage, dst, newSrc, clip, EShakeAxis::kHorizontal, JitterShift(progress));
}
