/*
 * Draws only the new picture, shifted sideways by WaveShift(30.0, progress) through
 * DrawShiftedImage; the old picture and its rectangle go unused.
 */
#include "transitions/wave_shake_horizontal_effect.h"

#include "transitions/shake_effect.h"

void CWaveShakeHorizontalEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase* newImage, RECT dst, RECT,
                                         RECT newSrc, RECT clip, int progress) {
    DrawShiftedImage(target, newImage, dst, newSrc, clip, EShakeAxis::kHorizontal, WaveShift(30.0, progress));
}
