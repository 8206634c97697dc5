#include "transitions/wipe_left_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CWipeLeftEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                              RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int W = D.right - D.left;
    const int s = ScaleBy256(W, p);
    CopyArea(target, newImage, MakeRect(N.right - s, N.top, N.right, N.bottom),
         MakeRect(D.right - s, D.top, D.right, D.bottom), D);
    CopyArea(target, oldImage, MakeRect(O.left, O.top, O.right - s, O.bottom),
         MakeRect(D.left, D.top, D.right - s, D.bottom), D);
}
