#include "transitions/slide_in_right_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CSlideInRightEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                  RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int W = D.right - D.left;
    const int s = ScaleBy256(W, p);
    const int t = ScaleBy256(N.right - N.left, p);
    CopyArea(target, newImage, MakeRect(N.right - t, N.top, N.right, N.bottom),
         MakeRect(D.left, D.top, D.left + s, D.bottom), D);
    CopyArea(target, oldImage, MakeRect(O.right - (W - s), O.top, O.right, O.bottom),
         MakeRect(D.left + s, D.top, D.right, D.bottom), D);
}
