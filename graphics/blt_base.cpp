#include "graphics/blt_base.h"

#include <algorithm>
#include <initializer_list>

namespace {

using i64 = long long;

struct CRect64 {
    i64 left, top, right, bottom;
    explicit CRect64(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
    i64 Width() const { return right - left; }
    i64 Height() const { return bottom - top; }
    bool HasNegative() const { return left < 0 || top < 0 || right < 0 || bottom < 0; }
};

int DepthIndex(int bpp) {
    switch (bpp) {
        case 15:
            return 0;
        case 16:
            return 1;
        case 24:
            return 2;
        case 32:
            return 3;
        default:
            return -1;
    }
}

// Rows are bottom-up when the surface flips rectangles into memory rows.
bool IsBottomUp(CSurfaceBase* surface) {
    RECT probe{0, 0, 1, 1};
    surface->MapRectToRows(probe);
    return probe.top != 0;
}

// Reads a locked surface's pixels; false when they cannot be drawn safely. bpp is
// the depth the loops treat the rows as.
bool MakeImage(CSurfaceBase* surface, int bpp, CBltImage& image) {
    int bytes = BytesPerPixel(bpp);
    image.pixels = surface->GetPixels();
    surface->GetSize(image.width, image.height);
    std::ptrdiff_t pitch = surface->GetPitch();
    // 16-bit rows step by an even pitch, 32-bit rows by a multiple of four.
    if (bytes == 2) pitch &= ~std::ptrdiff_t{1};
    if (bytes == 4) pitch &= ~std::ptrdiff_t{3};
    image.pitch = pitch;
    image.bottomUp = IsBottomUp(surface);
    return image.pixels && bytes && image.width > 0 && image.height > 0 &&
           static_cast<std::ptrdiff_t>(image.width) * bytes <= image.pitch;
}

// Clips a destination rectangle to the clip rectangle, moving each source
// rectangle's edges by the same amounts. The clip's left and top are taken as
// they are: a destination still left of or above 0 afterwards (a partly
// negative clip) is rejected by the caller, not cut to the visible part. The
// right and bottom also stop at the destination's own edge, so that a clip
// larger than the surface never writes beyond it.
CRect64 ClipDestination(const RECT& dstRect, const RECT& clip, int dstWidth, int dstHeight,
                        std::initializer_list<CRect64*> sources) {
    CRect64 d(dstRect);
    const i64 cl = clip.left, ct = clip.top;
    const i64 cr = std::min<i64>(clip.right, dstWidth), cb = std::min<i64>(clip.bottom, dstHeight);
    if (d.left < cl) {
        for (CRect64* s : sources) s->left += cl - d.left;
        d.left = cl;
    }
    if (d.right > cr) {
        for (CRect64* s : sources) s->right -= d.right - cr;
        d.right = cr;
    }
    if (d.top < ct) {
        for (CRect64* s : sources) s->top += ct - d.top;
        d.top = ct;
    }
    if (d.bottom > cb) {
        for (CRect64* s : sources) s->bottom -= d.bottom - cb;
        d.bottom = cb;
    }
    return d;
}

}  // namespace

void CBltBase::_Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity,
                    const BltWorkerTable& workers, bool unscaled) {
    if (!dst || !src || !dst->IsValid() || !src->IsValid()) return;
    int srcWidth = 0, srcHeight = 0, dstWidth = 0, dstHeight = 0;
    src->GetSize(srcWidth, srcHeight);
    dst->GetSize(dstWidth, dstHeight);

    CRect64 s(srcRect);
    CRect64 d = ClipDestination(dstRect, clip, dstWidth, dstHeight, {&s});
    // The source is cut to its image; the destination keeps its corner.
    s.left = std::max<i64>(s.left, 0);
    s.top = std::max<i64>(s.top, 0);
    s.right = std::min<i64>(s.right, srcWidth);
    s.bottom = std::min<i64>(s.bottom, srcHeight);
    if (s.HasNegative() || d.HasNegative()) return;
    if (s.Width() <= 0 || s.Height() <= 0 || d.Width() <= 0 || d.Height() <= 0) return;

    src->Lock();
    dst->Lock();
    const int kind = src->GetKind() % 10;
    const int bpp = src->GetBpp();
    const int depth = DepthIndex(bpp);
    CBltJob job;
    bool ready = kind >= 1 && kind <= 3 && depth >= 0 && BytesPerPixel(dst->GetBpp()) == BytesPerPixel(bpp) &&
                 MakeImage(src, bpp, job.src) && MakeImage(dst, bpp, job.dst);
    if (ready && kind == kKindAlphaPlane) {
        job.src.plane = src->GetAlphaPlane();
        job.src.planeBytes = bpp == 24 ? 3 : 1;
        ready = job.src.plane != nullptr;
    }
    if (ready) {
        job.bpp = bpp;
        job.key = src->GetColorKey();
        job.opacity = opacity;
        job.srcX = static_cast<int>(s.left);
        job.srcY = static_cast<int>(s.top);
        job.srcW = static_cast<int>(s.Width());
        job.srcH = static_cast<int>(s.Height());
        job.dstX = static_cast<int>(d.left);
        job.dstY = static_cast<int>(d.top);
        job.dstW = static_cast<int>(d.Width());
        job.dstH = static_cast<int>(d.Height());
        if (unscaled) {
            job.dstW = job.srcW = std::min(job.srcW, job.dstW);
            job.dstH = job.srcH = std::min(job.srcH, job.dstH);
        }
        workers[kind - 1][depth](job);
    }
    src->Unlock();
    dst->Unlock();
}

void CBltBase::_Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level, const Blend3Worker (&workers)[4]) {
    if (!dst || !first || !second) return;
    if (!dst->IsValid() || !first->IsValid() || !second->IsValid()) return;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, dstWidth = 0, dstHeight = 0;
    first->GetSize(w1, h1);
    second->GetSize(w2, h2);
    dst->GetSize(dstWidth, dstHeight);

    CRect64 a(firstRect), b(secondRect);
    CRect64 d = ClipDestination(dstRect, clip, dstWidth, dstHeight, {&a, &b});
    // Each source is cut to its image and the other moves with it, so the two
    // stay aligned; the destination keeps its corner.
    i64 k = std::max<i64>({0, -a.left, -b.left});
    a.left += k;
    b.left += k;
    k = std::max<i64>({0, -a.top, -b.top});
    a.top += k;
    b.top += k;
    k = std::max<i64>({0, a.right - w1, b.right - w2});
    a.right -= k;
    b.right -= k;
    k = std::max<i64>({0, a.bottom - h1, b.bottom - h2});
    a.bottom -= k;
    b.bottom -= k;
    if (a.HasNegative() || b.HasNegative() || d.HasNegative()) return;
    if (a.Width() < 1 || a.Height() < 1 || b.Width() < 1 || b.Height() < 1 || d.Width() < 1 || d.Height() < 1)
        return;

    first->Lock();
    second->Lock();
    dst->Lock();
    const int bpp = first->GetBpp();
    const int depth = DepthIndex(bpp);
    const int bytes = BytesPerPixel(bpp);
    CBlend3Job job;
    if (first->GetKind() % 10 == kKindOpaque && depth >= 0 && workers[depth] &&
        BytesPerPixel(second->GetBpp()) == bytes && BytesPerPixel(dst->GetBpp()) == bytes &&
        MakeImage(first, bpp, job.first) && MakeImage(second, bpp, job.second) && MakeImage(dst, bpp, job.dst)) {
        job.bpp = bpp;
        job.level = level;
        job.dstX = static_cast<int>(d.left);
        job.dstY = static_cast<int>(d.top);
        job.firstX = static_cast<int>(a.left);
        job.firstY = static_cast<int>(a.top);
        job.secondX = static_cast<int>(b.left);
        job.secondY = static_cast<int>(b.top);
        job.width = static_cast<int>(std::min({d.Width(), a.Width(), b.Width()}));
        job.height = static_cast<int>(std::min({d.Height(), a.Height(), b.Height()}));
        workers[depth](job);
    }
    first->Unlock();
    second->Unlock();
    dst->Unlock();
}
