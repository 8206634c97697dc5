#include "transitions/strip_overlay_effect.h"

#include "graphics/transition_table.h"

namespace {

constexpr int kBandWipeFromTheRight = 16;
const char* const kStripFile = "obj\\b_000_002.bmp";
constexpr int kStripFrames = 3;
constexpr int kStripFrameDelay = 5;

}  // namespace

void CStripOverlayEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                  RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    if (m_Strip) m_Strip->Advance();
    TransitionEffectTable[kBandWipeFromTheRight](target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
    // The strip's place is fixed on the screen; only the transition's own area
    // shows it.
    if (m_Strip) m_Strip->Draw(target, StripX(ClampProgress(progress)), kStripY, &dst);
}

void CStripOverlayEffect::OnBegin() {
    CStripOverlayEffect& effect = GetInstance();
    effect.m_Strip.reset();
    effect.m_Strip = std::make_unique<CStripImage>(kStripFile, kStripFrames, kStripFrameDelay, 0, 0, 640, 480);
    effect.m_Strip->Rewind();
}

void CStripOverlayEffect::OnEnd() { GetInstance().m_Strip.reset(); }
