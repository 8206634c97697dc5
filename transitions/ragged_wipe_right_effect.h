// Effect 29: the ragged wipe from the left: every row's front moves rightwards
// from behind the left edge, held back by the row's delay, and the new picture
// grows from the left.
#pragma once

#include "transitions/ragged_wipe.h"
#include "transitions/transition_effect.h"

class CRaggedWipeRightEffect : public CEffectDriver<CRaggedWipeRightEffect> {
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
