// Effect 5: the noise dissolve. Each frame shows every pixel of the new picture
// with a chance of (p + 1) / 256 over the old picture, in a fresh random
// pattern drawn from a generator seeded with the tick count.
#pragma once

#include "transitions/transition_effect.h"

class CNoiseDissolveEffect : public CEffectDriver<CNoiseDissolveEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    // Draws pixels of source's srcRect over destination's dstRect (locked, memory
    // rows, one size) at random: level 0 none, 255 and above all.
    void Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
};
