// Effect 11: the 4x4 ordered dither in 8 steps. Every 32 progress units two
// more pixels of each 4x4 block turn to the new picture, in a fixed order.
#pragma once

#include <array>

#include "transitions/transition_effect.h"

// [row & 3][column & 3]: the step at which a pixel turns new.
inline constexpr std::array<std::array<int, 4>, 4> Dither8Table = {
    {{{2, 5, 1, 6}}, {{7, 4, 8, 3}}, {{1, 6, 2, 5}}, {{8, 3, 7, 4}}}};

class CDither8Effect : public CEffectDriver<CDither8Effect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    // Draws the pixels of source's srcRect whose step has come at this level
    // (0..256) over destination's dstRect (locked, memory rows, one size). The
    // row phase follows srcRect's memory row, the column phase dstRect's left edge.
    void Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
    void Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT clip, int level);
};
