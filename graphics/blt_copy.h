// The unscaled blits: CBltCopy draws the source rectangle 1:1, CBltAlpha the
// same with a constant opacity (0..255; above 255 acts as 255, 0 and below draw
// nothing). CBltAlpha's three-image entry is the cross-fade of two pictures.
#pragma once

#include "graphics/blt_base.h"

class CBltCopy : public CBltBase {
public:
    // opacity is not used.
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    // Clips, locks and unlocks; draws nothing.
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);
};

class CBltAlpha : public CBltBase {
public:
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    // Cross-fade of two opaque pictures: level 0 (clamped to 0..255) gives the
    // first, 255 (almost) the second. Pixels equal in both are kept exactly at
    // 15 and 16 bits.
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);
};
