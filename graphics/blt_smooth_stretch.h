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
    // Opaque 24- and 32-bit sources take a loop built for AVX2 where the
    // processor has it (the bytes are the same): this caps the choice at 0
    // (the portable loop) or 1 (AVX2, the default). Returns the previous cap.
    // For tests and benchmarks.
    static int LimitVectors(int widest);
};

class CBltSmoothStretchAlpha : public CBltBase {
public:
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);
};
