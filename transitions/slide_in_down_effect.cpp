#include "transitions/slide_in_down_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CSlideInDownEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                 RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int H = D.bottom - D.top;
    const int s = ScaleBy256(H, p);
    const int t = ScaleBy256(N.bottom - N.top, p);
    CopyArea(target, newImage, MakeRect(N.left, N.bottom - t, N.right, N.bottom),
         MakeRect(D.left, D.top, D.right, D.top + s), D);
    CopyArea(target, oldImage, MakeRect(O.left, O.bottom - (H - s), O.right, O.bottom),
         MakeRect(D.left, D.top + s, D.right, D.bottom), D);
}
