#include "transitions/wipe_right_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CWipeRightEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                               RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int W = D.right - D.left;
    const int r = ScaleBy256(W, 256LL - p);
    CopyArea(target, oldImage, MakeRect(O.right - r, O.top, O.right, O.bottom),
         MakeRect(D.right - r, D.top, D.right, D.bottom), D);
    CopyArea(target, newImage, MakeRect(N.left, N.top, N.right - r, N.bottom),
         MakeRect(D.left, D.top, D.right - r, D.bottom), D);
}
