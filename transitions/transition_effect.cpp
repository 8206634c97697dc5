/*
 * Prepares a frame for the effect kernels. PrepareFrame trims the destination and both source
 * rectangles in step against the clip, the target and the two pictures, so they keep one size and
 * the same offsets, then maps each into its surface's rows. GetKernelDepth gives the shared bit
 * depth when the three surfaces can be read row by row directly, else 0. Edges are worked in 64
 * bits so the shifts cannot overflow.
 */
#include "transitions/transition_effect.h"

#include <algorithm>

namespace {

using i64 = long long;

struct CArea {
    i64 left, top, right, bottom;
    explicit CArea(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
    i64 Width() const { return right - left; }
    i64 Height() const { return bottom - top; }
    RECT ToRect() const {
        return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                    static_cast<LONG>(bottom)};
    }
};

}  // namespace

bool CTransitionEffect::PrepareFrame(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage,
                                     RECT& dst, RECT& oldSrc, RECT& newSrc, RECT& clip) {
    if (!target || !oldImage || !newImage) return false;
    if (!target->IsValid() || !oldImage->IsValid() || !newImage->IsValid()) return false;
    int targetW = 0, targetH = 0, oldW = 0, oldH = 0, newW = 0, newH = 0;
    target->GetSize(targetW, targetH);
    oldImage->GetSize(oldW, oldH);
    newImage->GetSize(newW, newH);

    CArea d(dst), o(oldSrc), n(newSrc);
    // Each edge of dst is cut to the clip and to the target; the sources follow.
    const i64 cl = std::max<i64>(clip.left, 0), ct = std::max<i64>(clip.top, 0);
    const i64 cr = std::min<i64>(clip.right, targetW), cb = std::min<i64>(clip.bottom, targetH);
    // A dst.left of -10 against a clip.left of 0 gives k 10: dst starts at 0, and both sources
    // move 10 to the right with it.
    if (i64 k = cl - d.left; k > 0) d.left += k, o.left += k, n.left += k;
    if (i64 k = ct - d.top; k > 0) d.top += k, o.top += k, n.top += k;
    if (i64 k = d.right - cr; k > 0) d.right -= k, o.right -= k, n.right -= k;
    if (i64 k = d.bottom - cb; k > 0) d.bottom -= k, o.bottom -= k, n.bottom -= k;
    // A source that leaves its picture cuts all three areas by the same amount.
    if (i64 k = std::max<i64>({0, -o.left, -n.left}); k > 0) d.left += k, o.left += k, n.left += k;
    if (i64 k = std::max<i64>({0, -o.top, -n.top}); k > 0) d.top += k, o.top += k, n.top += k;
    if (i64 k = std::max<i64>({0, o.right - oldW, n.right - newW}); k > 0) d.right -= k, o.right -= k, n.right -= k;
    if (i64 k = std::max<i64>({0, o.bottom - oldH, n.bottom - newH}); k > 0)
        d.bottom -= k, o.bottom -= k, n.bottom -= k;
    // The kernels draw dst's size from the sources' corners: use the common size.
    const i64 w = std::min({d.Width(), o.Width(), n.Width()});
    const i64 h = std::min({d.Height(), o.Height(), n.Height()});
    // An area clipped away entirely, such as a dst lying wholly left of the clip, yields no frame.
    if (w < 1 || h < 1) return false;
    for (CArea* a : {&d, &o, &n}) {
        a->right = a->left + w;
        a->bottom = a->top + h;
        if (a->left < 0 || a->top < 0) return false;
    }

    dst = d.ToRect();
    oldSrc = o.ToRect();
    newSrc = n.ToRect();
    // Right and bottom are held at least at left and top, so a clip outside the target becomes
    // empty, not inverted.
    clip = RECT{static_cast<LONG>(cl), static_cast<LONG>(ct), static_cast<LONG>(std::max(cl, cr)),
                static_cast<LONG>(std::max(ct, cb))};
    oldImage->MapRectToRows(oldSrc);
    newImage->MapRectToRows(newSrc);
    target->MapRectToRows(dst);
    target->MapRectToRows(clip);
    return true;
}

int CTransitionEffect::GetKernelDepth(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage) {
    if (oldImage->GetKind() % 10 != kKindOpaque) return 0;
    const int bpp = oldImage->GetBpp();
    const int bytes = BytesPerPixel(bpp);
    if (bytes == 0 || newImage->GetBpp() != bpp || target->GetBpp() != bpp) return 0;
    for (CSurfaceBase* s : {target, oldImage, newImage}) {
        int w = 0, h = 0;
        s->GetSize(w, h);
        // A 640-wide picture of 3-byte pixels needs a pitch of at least 1920 bytes.
        if (!s->GetPixels() || static_cast<long long>(w) * bytes > s->GetPitch()) return 0;
    }
    return bpp;
}
