// Effect 30: the ragged wipe from the right: the old picture shrinks towards the
// left edge, each row's front moved ahead by its delay, and the new picture
// grows from the right.
#pragma once

#include "transitions/ragged_wipe.h"
#include "transitions/transition_effect.h"

class CRaggedWipeLeftEffect : public CEffectDriver<CRaggedWipeLeftEffect> {
public:
    // One 16-bit word copy serves 15 and 16 bits.
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    CRaggedRowOffsets& GetRowOffsets() { return m_RowOffsets; }

private:
    void _Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
               const RECT& oldSrc, const RECT& newSrc, int progress, int bytesPerPixel);

    CRaggedRowOffsets m_RowOffsets;
};
