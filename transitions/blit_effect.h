// The driver of the effects that draw with the blit operations and fills rather
// than pixel kernels. It checks, clips and locks as CEffectDriver does, then
// gives Compose the rectangles top-down again, as the blits and fills take them
// (the row mapping is a flip on bottom-up pictures, so mapping twice undoes it).
// With AllKinds the old picture may be colour-keyed or carry an alpha plane: the
// blits then treat each source by its own kind.
#pragma once

#include "graphics/blt_copy.h"
#include "graphics/surface_base.h"
#include "platform/wintypes.h"
#include "transitions/transition_effect.h"

template <class Effect, bool AllKinds = false>
class CBlitEffectDriver : public CTransitionEffect {
public:
    static Effect& GetInstance() {
        static Effect instance;
        return instance;
    }

    static void Blend3(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                       RECT newSrc, RECT clip, int progress) {
        if (!PrepareFrame(target, oldImage, newImage, dst, oldSrc, newSrc, clip)) return;
        CEffectLock lock(target, oldImage, newImage);
        if constexpr (AllKinds) {
            if (BytesPerPixel(oldImage->GetBpp()) == 0) return;
        } else {
            if (GetKernelDepth(target, oldImage, newImage) == 0) return;
        }
        target->MapRectToRows(dst);
        target->MapRectToRows(clip);
        oldImage->MapRectToRows(oldSrc);
        newImage->MapRectToRows(newSrc);
        GetInstance().Compose(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
    }
};

// (size x amount) >> 8, worked out in 64 bits and kept within +-2^28, so that the
// rectangles built from it stay in range whatever progress a caller passes.
inline int ScaleBy256(long long size, long long amount) {
    constexpr long long kLimit = 1LL << 28;
    const long long v = (size * amount) >> 8;
    return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

// An unscaled copy of srcRect of src to dstRect of target, clipped to clip.
inline void CopyArea(CSurfaceBase* target, CSurfaceBase* src, const RECT& srcRect, const RECT& dstRect,
                     const RECT& clip) {
    CBltCopy::Blt(target, src, dstRect, srcRect, clip, 0);
}
