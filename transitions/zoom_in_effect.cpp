#include "transitions/zoom_in_effect.h"

#include "graphics/blt_stretch.h"
#include "graphics/rect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CZoomInEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                            RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int jx = ScaleBy256((N.right - N.left) >> 1, 256LL - p);
    const int jy = ScaleBy256((N.bottom - N.top) >> 1, 256LL - p);
    target->Blt(D, oldImage, O, D);
    CBltStretch::Blt(target, newImage, MakeRect(D.left + jx, D.top + jy, D.right - jx, D.bottom - jy), N, D, 0);
}
