/*
 * Draws an eased push with trails. Each frame, the target first receives the last composed frame
 * from the work image. The work image is then redrawn with both pictures at the eased offset, the
 * target's copy is blended over it, and the result goes back to the target. Begin must come first:
 * it makes the work image and arms a one-time copy of the old picture as the first previous frame.
 */
#include "transitions/trail_push.h"

#include "graphics/blt_copy.h"
#include "graphics/rect.h"
#include "transitions/transition_effect.h"

void CTrailPush::Begin() {
    m_CaptureOld = true;
    m_Work.Create(nullptr, kWorkWidth, kWorkHeight, false, true, 32);
    m_Ease.SetCurve(4000, 1.0f);
}

void CTrailPush::End() { m_Work.Release(); }

int CTrailPush::EasedOffset(int width, int progress) {
    int v = 0;
    m_Ease.Start(width, 0, 256);
    m_Ease.ValueAt(v, static_cast<unsigned>(ClampProgress(progress)));
    return v;
}

int CTrailPush::TrailOpacity(int progress) {
    const int p = ClampProgress(progress);
    // At p 240 this is 160 * 16 >> 5 = 80; at 256 it is 0.
    return p < kFadeStart ? kTrailOpacity : (kTrailOpacity * (256 - p)) >> 5;
}

void CTrailPush::ComposeFrame(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                              const RECT& oldSrc, const RECT& newSrc, const RECT& clip, int progress, bool pushRight) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    // The work image keeps its 32-bit storage; the blits read its rows in the
    // target's format, which always fits.
    m_Work.SetBpp(target->GetBpp());
    if (m_CaptureOld) {
        m_Work.Blt(oldImage, 0, 0);
        m_CaptureOld = false;
    }
    // The target takes the previous composed frame.
    target->Blt(D, &m_Work, O, clip);

    const int v = EasedOffset(D.right - D.left, progress);
    if (pushRight) {
        // With width 640 and v 160, pushRight puts old columns 0..160 at the right edge and new
        // columns 160..640 at the left.
        CBltCopy::Blt(&m_Work, oldImage, MakeRect(D.right - v, D.top, D.right, D.bottom),
                      MakeRect(O.left, O.top, O.left + v, O.bottom), clip, 0);
        CBltCopy::Blt(&m_Work, newImage, MakeRect(D.left, D.top, D.right - v, D.bottom),
                      MakeRect(N.left + v, N.top, N.right, N.bottom), clip, 0);
    } else {
        CBltCopy::Blt(&m_Work, oldImage, MakeRect(D.left, D.top, D.left + v, D.bottom),
                      MakeRect(O.right - v, O.top, O.right, O.bottom), clip, 0);
        CBltCopy::Blt(&m_Work, newImage, MakeRect(D.left + v, D.top, D.right, D.bottom),
                      MakeRect(N.left, N.top, N.right - v, N.bottom), clip, 0);
    }
    // The previous frame over the new composition leaves the trail.
    m_Work.BltAlpha(D, target, O, clip, TrailOpacity(progress));
    target->Blt(D, &m_Work, O, clip);
}
