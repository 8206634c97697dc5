// Effect 38: the banded wipe from the right (effect 16) with an animated strip
// crossing the screen from right to left at a fixed height. The strip exists
// only while the transition runs: the begin listener makes it afresh, the end
// listener deletes it.
#pragma once

#include <memory>

#include "transitions/blit_effect.h"
#include "transitions/strip_image.h"

class CStripOverlayEffect : public CBlitEffectDriver<CStripOverlayEffect> {
public:
    static constexpr int kStripY = 300;
    // The strip's left edge runs from 640 at progress 0 to -336 at 256.
    static constexpr int StripX(int progress) { return ((976 * (256 - progress)) >> 8) - 336; }

    void Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                 RECT newSrc, RECT clip, int progress);

    // The transition's begin and end listeners.
    static void OnBegin();
    static void OnEnd();

    CStripImage* GetStrip() { return m_Strip.get(); }

private:
    std::unique_ptr<CStripImage> m_Strip;
};
