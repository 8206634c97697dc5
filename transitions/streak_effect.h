// Effect 4: random horizontal streaks. In the first half of the progress the old
// picture is smeared into ever longer streaks, at the halfway point the new
// picture takes over equally smeared, and the streaks shrink back until it
// stands clear. Every frame draws a fresh pattern from a generator seeded with
// the tick count.
#pragma once

#include "transitions/transition_effect.h"

class CStreakEffect : public CEffectDriver<CStreakEffect> {
public:
    void Kernel15(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    // Draws source's srcRect smeared over destination's dstRect (both locked, in
    // memory rows, of one size). level 256 copies it unchanged; lower levels
    // spread each drawn pixel over up to 256 - level pixels of its row.
    void Apply15(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
};
