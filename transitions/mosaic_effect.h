// Effect 6: the mosaic. The old picture breaks into ever larger square blocks
// (up to 64 pixels at the halfway point), the new picture takes over in blocks
// of the same size and they shrink back to 2 pixels.
#pragma once

#include "transitions/transition_effect.h"

class CMosaicEffect : public CEffectDriver<CMosaicEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    // Draws source's srcRect over destination's dstRect (both locked, in memory
    // rows, of one size) as blocks of (256 - level) / 4 pixels, at least 2, each
    // the colour of the source pixel at its top-left corner. Blocks are laid from
    // dstRect's first row and column and cut at its far edges.
    void Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
};
