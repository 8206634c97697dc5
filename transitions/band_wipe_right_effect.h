// Effect 18: the banded wipe from the left. Columns are counted from the left
// edge of the destination; a column shows the new picture once the threshold
// passes its band key (x & 31) + (x >> 3), so 32-column bands switch left to
// right, each band starting four steps after the one to its left.
#pragma once

#include "transitions/transition_effect.h"

class CBandWipeRightEffect : public CEffectDriver<CBandWipeRightEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    // The threshold at a progress for a destination w columns wide.
    static int Threshold(int width, int progress) { return (ClampProgress(progress) * ((width >> 3) + 32)) >> 8; }
    // True when column x (from the left edge) shows the new picture.
    static bool IsNew(int x, int threshold) { return (x & 31) + (x >> 3) < threshold; }
};
