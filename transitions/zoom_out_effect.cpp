#include "transitions/zoom_out_effect.h"

#include "graphics/blt_stretch.h"
#include "graphics/rect.h"
#include "transitions/blit_effect.h"

// Every blit is clipped to the destination (which already lies inside the clip),
// so that a progress outside 0..256 cannot draw beyond it.
void CZoomOutEffect::Compose(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT, int progress) {
    const RECT& D = dst;
    const RECT& O = oldSrc;
    const RECT& N = newSrc;
    const int p = progress;
    const int ix = ScaleBy256((O.right - O.left) >> 1, p);
    const int iy = ScaleBy256((O.bottom - O.top) >> 1, p);
    CopyArea(target, newImage, N, D, D);
    CBltStretch::Blt(target, oldImage, MakeRect(D.left + ix, D.top + iy, D.right - ix, D.bottom - iy), O, D, 0);
}
