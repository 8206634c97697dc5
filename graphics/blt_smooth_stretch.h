// The bilinear scaling blits. Each channel (and the alpha-plane byte) is
// filtered on its own from the four pixels around the sampling position; the
// last source column and row are never blended with a neighbour, so the right
// and bottom destination edges repeat the source's edge pixels.
// CBltSmoothStretchAlpha adds a constant opacity and filters in single
// precision when the processor has SSE, in double precision otherwise.
#pragma once

#include "graphics/blt_base.h"

class CBltSmoothStretch : public CBltBase {
public:
    // opacity is not used.
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    // Clips, locks and unlocks; draws nothing.
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);
    // Opaque 24- and 32-bit sources take a loop built for the host's widest
    // vectors (the bytes are the same in each): this caps the choice at 0 (the
    // portable loop), 1 (AVX2) or 2 (AVX-512, the default), each taken only
    // where the processor has it. Returns the previous cap. For tests.
    static int LimitVectors(int widest);
};

class CBltSmoothStretchAlpha : public CBltBase {
public:
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);
};
