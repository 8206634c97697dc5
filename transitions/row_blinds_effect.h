// Effect 13: blinds of 32 rows. In every 32-row band (by memory row) the rows
// turn new from the band's row 31 towards its row 0, one every 8 progress units.
#pragma once

#include "transitions/transition_effect.h"

class CRowBlindsEffect : public CEffectDriver<CRowBlindsEffect> {
public:
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
};
