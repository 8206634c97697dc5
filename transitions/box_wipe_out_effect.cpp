#include "transitions/box_wipe_out_effect.h"

#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CBoxWipeOutEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int jx = ScaleBy256((N.right - N.left) >> 1, 256LL - p);
    const int jy = ScaleBy256((N.bottom - N.top) >> 1, 256LL - p);
    CopyArea(target, oldImage, O, D, D);
    CopyArea(target, newImage, MakeRect(N.left + jx, N.top + jy, N.right - jx, N.bottom - jy),
         MakeRect(D.left + jx, D.top + jy, D.right - jx, D.bottom - jy), D);
}
