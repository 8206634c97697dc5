#include "transitions/wipe_up_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CWipeUpEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                            RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int H = D.bottom - D.top;
    const int s = ScaleBy256(H, p);
    CopyArea(target, newImage, MakeRect(N.left, N.bottom - s, N.right, N.bottom),
         MakeRect(D.left, D.bottom - s, D.right, D.bottom), D);
    CopyArea(target, oldImage, MakeRect(O.left, O.top, O.right, O.bottom - s),
         MakeRect(D.left, D.top, D.right, D.bottom - s), D);
}
