/*
 * Forwards the cross-fade to CBltAlpha::Blend3 only when all three surfaces are present and share
 * one bit depth; otherwise the frame draws nothing.
 */
#include "transitions/cross_fade_effect.h"

#include "graphics/blt_copy.h"

void CCrossFadeEffect::Blend3(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                              RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    if (!target || !oldImage || !newImage) return;
    const int bpp = oldImage->GetBpp();
    if (newImage->GetBpp() != bpp || target->GetBpp() != bpp) return;
    CBltAlpha::Blend3(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
