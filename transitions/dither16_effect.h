// Effect 12: the 4x4 spiral dither in 16 steps. Every 16 progress units one
// more pixel of each 4x4 block turns to the new picture, clockwise from the
// block's top-left corner inwards.
#pragma once

#include <array>

#include "transitions/transition_effect.h"

// [row & 3][column & 3]: the step at which a pixel turns new.
inline constexpr std::array<std::array<int, 4>, 4> Dither16Table = {
    {{{1, 2, 3, 4}}, {{12, 13, 14, 5}}, {{11, 16, 15, 6}}, {{10, 9, 8, 7}}}};

class CDither16Effect : public CEffectDriver<CDither16Effect> {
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
