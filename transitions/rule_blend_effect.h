// Effect 3: the rule-image blend. Each pixel fades from the old picture to the
// new one at its own pace, set by a grey mask value m (0..255): the darker, the
// earlier. The masks are made black and stay so; every pixel then fades alike
// and the picture is wholly new a little after half of the progress.
#pragma once

#include "graphics/memory_surface.h"
#include "transitions/transition_effect.h"

class CRuleBlendEffect : public CEffectDriver<CRuleBlendEffect> {
public:
    static constexpr int kMaskWidth = 640;
    static constexpr int kMaskHeight = 480;

    // Creates the two masks: a 24-bit one for 15, 16 and 24 bits and a 32-bit
    // one, both black.
    CRuleBlendEffect();
    ~CRuleBlendEffect() override;

    void Kernel15(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);
    void Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                  RECT newSrc, RECT clip, int progress);

    // The mask surfaces, for tests that draw a rule into them (memory row 0
    // first, mask value in each pixel's first byte).
    CMemorySurface& GetMask24() { return m_mask24; }
    CMemorySurface& GetMask32() { return m_mask32; }

private:
    void _Kernel16(const WORD (*table)[65536], CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage,
                   const RECT& dst, const RECT& oldSrc, const RECT& newSrc, int progress);
    void _KernelBytes(int bytes, CMemorySurface& mask, CSurfaceBase* target, CSurfaceBase* oldImage,
                      CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc, const RECT& newSrc, int progress);

    CMemorySurface m_mask24;
    CMemorySurface m_mask32;
};
