// The point-sampled scaling blits: each destination pixel takes the source pixel
// at trunc(i * ratio), the ratio being (source size - 1) / (destination size - 1)
// rounded to a float. CBltStretchAlpha adds a constant opacity.
#pragma once

#include <vector>

#include "graphics/blt_base.h"

class CBltStretch : public CBltBase {
public:
    // opacity is not used.
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    // Clips, locks and unlocks; draws nothing.
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);

    // The step from one destination pixel to the next in source pixels; 0 for a
    // destination of one pixel.
    static float Ratio(int srcSize, int dstSize);
    // The source offset sampled by each of dstSize destination pixels, kept
    // inside 0 .. srcSize - 1.
    static std::vector<int> SampleOffsets(int srcSize, int dstSize);
};

class CBltStretchAlpha : public CBltBase {
public:
    static void Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity);
    static void Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level);
};
