/*
 * Draws a picture as a turning card by inverse mapping. For each destination pixel inside the
 * narrowed, sheared outline, Walk steps a 16.16 fixed-point source position, and an operation
 * copies or blends that source pixel. The x position grows by dx per column, and y grows by dy per
 * column for the shear and by one source row per destination row. MakeTurn derives the side inset
 * and the edge skew from the angle. Draw locks both surfaces, builds the walk and picks a loop by
 * depth and transparency. StepRange trims each row to the columns that stay inside the picture, so
 * the pixel loops need no bounds tests.
 */
#include "graphics/flip_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/blend_tables.h"
#include "graphics/blt_base.h"
#include "graphics/rect.h"
#include "graphics/sin_table.h"

namespace {

using i64 = std::int64_t;

// Steps are capped far beyond any picture, so that sums of them cannot overflow.
constexpr i64 kStepLimit = i64{1} << 48;

i64 Saturate(double v) {
    // NaN fails both comparisons, so it saturates to kStepLimit, just as a too-large value does.
    if (!(v < static_cast<double>(kStepLimit))) return kStepLimit;
    if (!(v > -static_cast<double>(kStepLimit))) return -kStepLimit;
    return static_cast<i64>(v);  // truncates toward zero
}

// How far the picture is turned: the cosine and sine of the turn, and whether the
// angle is in its second half (the far edge now rises).
struct CTurn {
    double c = 1.0;
    double s = 0.0;
    bool secondHalf = false;
    float inset = 0.0f;  // each side moves in by this much
    float skew = 0.0f;   // the near edge grows by this much above and below
};

CTurn MakeTurn(int angle, int width, int height) {
    CSinTable::Init();
    CTurn t;
    // The angle is mirrored into 0..512 so the second half reuses the first half's values. For
    // example, 700 gives m = 324 with secondHalf set.
    const int a = angle & 0x3FF;
    const int m = a < 512 ? a : 1024 - a;
    t.secondHalf = a >= 512;
    t.c = g_sinTable4096[(2 * m + 1024) & 0xFFF];
    t.s = g_sinTable4096[(m & 0x7FF) * 2];
    // The width and height are halved and divided by integer division first. A picture 101 wide
    // insets by (1 - c) * 50, and one 90 high skews by at most s * 5.
    t.inset = static_cast<float>((1.0 - t.c) * static_cast<double>(width / 2));
    t.skew = static_cast<float>(t.s * static_cast<double>(height / 18));
    return t;
}

// A locked surface's rows in picture order, with its alpha plane when it has one.
bool ReadImage(CSurfaceBase* surface, int bpp, CBltImage& image) {
    const int bytes = BytesPerPixel(bpp);
    image.pixels = surface->GetPixels();
    surface->GetSize(image.width, image.height);
    image.pitch = surface->GetPitch();
    RECT probe{0, 0, 1, 1};
    // Mapping the first row tells the layout apart: if row 0 lands anywhere but row 0, the rows
    // are stored bottom-up.
    surface->MapRectToRows(probe);
    image.bottomUp = probe.top != 0;
    // The image is usable only with pixels, a depth that has a byte size, a positive size, and a
    // row that fits in the pitch.
    return image.pixels && bytes && image.width > 0 && image.height > 0 &&
           static_cast<std::ptrdiff_t>(image.width) * bytes <= image.pitch;
}

// The fixed-point walk shared by every pixel loop.
struct CFlipWalk {
    int left = 0, right = 0;   // destination columns
    int top = 0, bottom = 0;   // destination rows
    i64 dx = 0, dy = 0;        // source steps per column
    i64 y0 = 0;                // source y of the first row's first column
    RECT clip{};
};

// The columns k (counted from the walk's left edge) in [from, to) at which
// a + k * d lies in [0, limit): the source row or column stays in the picture.
void StepRange(i64 a, i64 d, i64 limit, i64& from, i64& to) {
    // With no step, every column sees the same value, so the range is either kept whole or
    // emptied.
    if (d == 0) {
        if (a < 0 || a >= limit) to = from;
        return;
    }
    i64 lo, hi;
    if (d > 0) {
        // Ceiling division gives the first column where a rising value reaches 0. For example, a =
        // -5, d = 2, limit = 10 gives lo = 3 and hi = 8.
        lo = a >= 0 ? 0 : (-a + d - 1) / d;
        hi = a >= limit ? 0 : (limit - 1 - a) / d + 1;
    } else {
        const i64 e = -d;
        // For a falling value the test is mirrored. For example, a = 12, d = -3, limit = 10 gives
        // lo = 1 (value 9) and hi = 5 (last value 0).
        lo = a < limit ? 0 : (a - limit + 1 + e - 1) / e;
        hi = a < 0 ? 0 : a / e + 1;
    }
    from = std::max(from, lo);
    to = std::min(to, hi);
}

template <int bytes, class Op>
void Walk(const CFlipWalk& g, const CBltImage& dst, const CBltImage& src, Op op) {
    // The limits are the picture size shifted into 16.16, so they compare directly with the
    // stepped source positions.
    const i64 xLimit = static_cast<i64>(src.width) << 16, yLimit = static_cast<i64>(src.height) << 16;
    const int rowFrom = std::max<int>(g.top, g.clip.top), rowTo = std::min<int>(g.bottom, g.clip.bottom);
    const int colFrom = std::max<int>(g.left, g.clip.left), colTo = std::min<int>(g.right, g.clip.right);
    if (rowFrom >= rowTo || colFrom >= colTo) return;
    // Source x starts at 0 and only grows: the columns that stay in the picture.
    i64 kFrom = colFrom - static_cast<i64>(g.left), kTo = colTo - static_cast<i64>(g.left);
    StepRange(0, g.dx, xLimit, kFrom, kTo);
    for (int row = rowFrom; row < rowTo && kFrom < kTo; ++row) {
        // Each destination row moves the source down exactly one row, starting from y0 at the
        // walk's top row.
        const i64 syRow = g.y0 + static_cast<i64>(row - g.top) * 65536;
        i64 from = kFrom, to = kTo;
        StepRange(syRow, g.dy, yLimit, from, to);
        if (from >= to) continue;
        BYTE* d = dst.Row(row) + (static_cast<std::ptrdiff_t>(g.left) + from) * bytes;
        // The source position starts at column from rather than at 0, which skips the trimmed
        // columns without stepping through them.
        i64 sx = from * g.dx, sy = syRow + from * g.dy;
        for (i64 k = from; k < to; ++k, d += bytes, sx += g.dx, sy += g.dy)
            op(d, src, static_cast<int>(sx >> 16), static_cast<int>(sy >> 16));
    }
}

template <int bytes>
void CopyLoop(const CFlipWalk& g, const CBltImage& dst, const CBltImage& src) {
    Walk<bytes>(g, dst, src, [](BYTE* d, const CBltImage& s, int x, int y) {
        std::memcpy(d, s.Row(y) + static_cast<std::ptrdiff_t>(x) * bytes, bytes);
    });
}

void Alpha16Loop(const CFlipWalk& g, const CBltImage& dst, const CBltImage& src, int bpp) {
    const auto table = blt::LevelTable(bpp);
    Walk<2>(g, dst, src, [table](BYTE* d, const CBltImage& s, int x, int y) {
        // In 16-bit pictures the plane holds one byte per pixel. A level of 0 leaves the target
        // alone, 255 copies, and anything else blends through the depth's level table.
        const int a = s.PlaneRow(y)[x];
        if (a == 0) return;
        const BYTE* p = s.Row(y) + static_cast<std::ptrdiff_t>(x) * 2;
        if (a == 255) {
            std::memcpy(d, p, 2);
            return;
        }
        blt::Store16(d, blt::Blend16(table, blt::Load16(p), blt::Load16(d), a));
    });
}

template <int bytes>
void AlphaBytesLoop(const CFlipWalk& g, const CBltImage& dst, const CBltImage& src) {
    Walk<bytes>(g, dst, src, [](BYTE* d, const CBltImage& s, int x, int y) {
        // The plane is read with the picture's plane stride. The three colour bytes blend at that
        // level, and the fourth byte of a 32-bit pixel is set to zero.
        const int a = s.PlaneRow(y)[static_cast<std::ptrdiff_t>(x) * s.planeBytes];
        const BYTE* p = s.Row(y) + static_cast<std::ptrdiff_t>(x) * bytes;
        for (int c = 0; c < 3; ++c) d[c] = blt::Blend8Trunc(p[c], d[c], a);
        if (bytes == 4) d[3] = 0;
    });
}

}  // namespace

void CFlipSprite::Init(CSurfaceBase* picture, int x, int y, int clipLeft, int clipTop, int clipRight,
                       int clipBottom, int angle) {
    m_Picture = picture;
    m_X = x;
    m_Y = y;
    m_Clip = MakeRect(clipLeft, clipTop, clipRight, clipBottom);
    m_Angle = angle;
    if (picture) picture->GetSize(m_Width, m_Height);
}

RECT CFlipSprite::GetBoundsRect(RECT& rect) {
    GetBounds(rect);
    return rect;
}

void CFlipSprite::GetBounds(RECT& rect) {
    if (!m_Target) {
        rect = RECT{};
        return;
    }
    // The same turn as drawing uses, so that the bounds cover every drawn pixel.
    const CTurn t = MakeTurn(m_Angle, m_Width, m_Height);
    const int inset = static_cast<int>(t.inset), skew = static_cast<int>(t.skew);
    rect = MakeRect(m_X + inset, m_Y - skew, m_X + m_Width - inset, m_Y + m_Height + skew);
}

void CFlipSprite::DrawInto(CSurfaceBase* target, int left, int top, int right, int bottom, int angle) {
    m_Target = target;
    if (!target) return;
    const RECT saved = m_Clip;
    int w = 0, h = 0;
    target->GetSize(w, h);
    const RECT given = MakeRect(left, top, right, bottom), whole = MakeRect(0, 0, w, h);
    RECT clip;
    IntersectRect(&clip, &given, &saved);
    IntersectRect(&clip, &clip, &whole);
    m_Clip = clip;
    if (m_Picture && target->IsValid() && m_Picture->IsValid()) {
        m_Angle = angle;
        Draw();
    }
    m_Clip = saved;
}

void CFlipSprite::Draw() {
    if (!m_Target || !m_Picture) return;
    // Both surfaces are locked for the whole call and unlocked at the end, even when nothing is
    // drawn.
    m_Target->Lock();
    m_Picture->Lock();
    const int bpp = m_Picture->GetBpp();
    // The last decimal digit of the kind gives the transparency. Colour-keyed pictures are
    // refused.
    const int transparency = m_Picture->GetKind() % 10;
    CBltImage dst, src;
    if (m_Target->GetBpp() == bpp && transparency != kKindColorKey && ReadImage(m_Target, bpp, dst) &&
        ReadImage(m_Picture, bpp, src)) {
        if (transparency == kKindAlphaPlane) {
            src.plane = m_Picture->GetAlphaPlane();
            src.planeBytes = bpp == 24 ? 3 : 1;
        }
        const int w = src.width, h = src.height, half = w / 2;
        const CTurn t = MakeTurn(m_Angle, w, h);
        const int inset = static_cast<int>(t.inset), skew = static_cast<int>(t.skew);
        // Rest is the distance from the centre line to each narrowed edge. It is zero when the
        // card is edge-on, which would make the division below fail, so that case draws nothing.
        const double rest = static_cast<double>(half) - static_cast<double>(t.inset);
        CFlipWalk g;
        g.left = m_X + inset;
        g.right = m_X + w - inset;
        g.top = m_Y - skew;
        g.bottom = m_Y + h + skew;
        const RECT whole = MakeRect(0, 0, dst.width, dst.height);
        IntersectRect(&g.clip, &m_Clip, &whole);
        if (g.right > g.left && g.bottom > g.top && rest != 0.0 && (transparency != kKindAlphaPlane || src.plane)) {
            // The source runs half / rest times faster than the target. For example, half 50 and
            // inset 25 give dx = 2.0, so the 50 drawn columns span all 100 source columns.
            // Saturate caps the huge steps that a nearly edge-on card produces.
            g.dx = Saturate(static_cast<double>(half) / rest * 65536.0);
            g.dy = Saturate(static_cast<double>(t.skew) / rest * 65536.0);
            i64 h0 = Saturate(static_cast<double>(t.skew) * 65536.0);
            if (!t.secondHalf) {
                g.dy = -g.dy;
                h0 = -h0;
            }
            // In the first half y0 is about 0 and dy is negative, so the left edge starts skew
            // rows above m_Y and the right edge skew rows below it. In the second half y0 is -2 *
            // skew and dy is positive, which swaps the two edges.
            g.y0 = -static_cast<i64>(skew) * 65536 - h0;
            const bool alpha = transparency == kKindAlphaPlane;
            switch (bpp) {
                case 15:
                case 16:
                    // Alpha-plane pictures blend per pixel, and the rest copy. A depth outside 15,
                    // 16, 24 and 32 draws nothing.
                    alpha ? Alpha16Loop(g, dst, src, bpp) : CopyLoop<2>(g, dst, src);
                    break;
                case 24:
                    alpha ? AlphaBytesLoop<3>(g, dst, src) : CopyLoop<3>(g, dst, src);
                    break;
                case 32:
                    alpha ? AlphaBytesLoop<4>(g, dst, src) : CopyLoop<4>(g, dst, src);
                    break;
                default:
                    break;
            }
        }
    }
    m_Picture->Unlock();
    m_Target->Unlock();
}
