#include "transitions/wipe_down_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CWipeDownEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                              RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int H = D.bottom - D.top;
    const int r = ScaleBy256(H, 256LL - p);
    CopyArea(target, oldImage, MakeRect(O.left, O.bottom - r, O.right, O.bottom),
         MakeRect(D.left, D.bottom - r, D.right, D.bottom), D);
    CopyArea(target, newImage, MakeRect(N.left, N.top, N.right, N.bottom - r),
         MakeRect(D.left, D.top, D.right, D.bottom - r), D);
}
