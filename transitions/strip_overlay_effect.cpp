#include "transitions/strip_overlay_effect.h"

#include "transitions/transition_table.h"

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
    // The strip's place is fixed on the screen and it is drawn within its own
    // 640 x 480 area whatever the destination and clip; a smaller target also
    // cuts it to its own size, so that nothing is written outside it.
    if (!m_Strip) return;
    int width = 0, height = 0;
    target->GetSize(width, height);
    const RECT targetArea{0, 0, width, height};
    m_Strip->Draw(target, StripX(ClampProgress(progress)), kStripY, &targetArea);
}

void CStripOverlayEffect::OnBegin() {
    CStripOverlayEffect& effect = GetInstance();
    effect.m_Strip.reset();
    effect.m_Strip = std::make_unique<CStripImage>(kStripFile, kStripFrames, kStripFrameDelay, 0, 0, 640, 480);
    effect.m_Strip->Rewind();
}

void CStripOverlayEffect::OnEnd() { GetInstance().m_Strip.reset(); }
