/*
 * Draws only the new picture, shifted vertically by WaveShift(20.0, progress) through
 * DrawShiftedImage; the old picture and its rectangle go unused.
 */
#include "transitions/wave_shake_vertical_effect.h"

#include "transitions/shake_effect.h"

void CWaveShakeVerticalEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase* newImage, RECT dst, RECT,
                                       RECT newSrc, RECT clip, int progress) {
    DrawShiftedImage(target, newImage, dst, newSrc, clip, EShakeAxis::kVertical, WaveShift(20.0, progress));
}
