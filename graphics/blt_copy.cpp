/*
 * Implements the copy and alpha blits and the cross-fade as pixel loops for CBltBase: each kind
 * (opaque, colour key, alpha plane) and depth has one worker, and the worker tables go to _Blt or
 * _Blend3, which clip, lock and call the worker with a prepared job. Workers walk the clipped
 * rectangles row by row through ForEachRow or ForEachRow3, which resolve bottom-up surfaces.
 * 16-bit blends use the level tables; 24- and 32-bit ones use the flooring rows or scalar
 * formulas, chosen by whether the processor has MMX. CBltCopy never reads the opacity.
 */
#include "graphics/blt_copy.h"

#include <algorithm>
#include <cstring>

#include "graphics/blend_rows.h"
#include "graphics/cpu_info.h"

using namespace blt;

namespace {

// Calls row(d, s, p) for every row of the job: destination pixels, source pixels
// and the source's alpha-plane bytes (null without a plane), each at the left
// edge of its rectangle.
template <class RowFn>
void ForEachRow(const CBltJob& j, RowFn row) {
    // Jobs from _Blt here are unscaled, so both rectangles have the same size and dstH rows of
    // dstW pixels cover both.
    const int bytes = BytesPerPixel(j.bpp);
    for (int y = 0; y < j.dstH; ++y) {
        BYTE* d = j.dst.Row(j.dstY + y) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
        const BYTE* s = j.src.Row(j.srcY + y) + static_cast<std::ptrdiff_t>(j.srcX) * bytes;
        // The plane offset counts planeBytes per pixel: three at 24 bits, one otherwise.
        const BYTE* p = j.src.plane ? j.src.PlaneRow(j.srcY + y) + static_cast<std::ptrdiff_t>(j.srcX) * j.src.planeBytes
                                    : nullptr;
        row(d, s, p);
    }
}

// Pixels of a 32-bit row handled in groups of eight by the MMX-family loops;
// the rest form the tail.
int GroupedPixels(int width) { return width - width % 8; }

// ---- CBltCopy ----

void CopyOpaque(const CBltJob& j) {
    const std::size_t n = static_cast<std::size_t>(j.dstW) * BytesPerPixel(j.bpp);
    // memmove tolerates source and destination ranges that overlap within a row.
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) { std::memmove(d, s, n); });
}

void CopyKey16(const CBltJob& j) {
    // The key is converted once to the source's 16-bit format; IsKey16 ignores bit 15 of 5-5-5
    // pixels, so a key pixel matches whatever its top bit.
    const WORD key = Key16(j.key, j.bpp);
    const int bpp = j.bpp;
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        for (int x = 0; x < j.dstW; ++x) {
            WORD v = Load16(s + 2 * x);
            if (!IsKey16(v, key, bpp)) Store16(d + 2 * x, v);
        }
    });
}

template <int bytes>
void CopyKeyBytes(const CBltJob& j) {
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        // Only the three colour bytes are compared with the key, but every byte of a drawn pixel
        // is copied, the fourth of a 32-bit pixel included.
        for (int x = 0; x < j.dstW; ++x)
            if (!IsKeyBytes(s + bytes * x, j.key)) std::memcpy(d + bytes * x, s + bytes * x, bytes);
    });
}

// o = plane byte: 0 skips, 255 copies, else blend16 at o.
void CopyPlane16(const CBltJob& j) {
    const bool is555 = j.bpp == 15;
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) { PlaneBlendRow16(d, s, p, j.dstW, 0, is555); });
}

// Every colour byte blended with its own plane byte: flooring with MMX (groups
// and tail alike), rounding toward zero without.
void CopyPlane24(const CBltJob& j) {
    const int n = j.dstW * 3;
    if (CCpuInfo().HasMMX()) {
        // The destination row is also the base, so the blend runs in place, one plane byte per
        // colour byte. The rounding differs: s = 0, d = 1, plane 128 gives 0 when flooring and 1
        // when truncating.
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) { FloorBlendRowPerByte(d, s, d, p, n, 0); });
    } else {
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            for (int i = 0; i < n; ++i) d[i] = Blend8Trunc(s[i], d[i], p[i]);
        });
    }
}

// MMX: groups of eight pixels blend all four bytes with the pixel's plane byte
// (flooring), the tail rounds toward zero. Without: the multiply tables on the
// colour bytes, the fourth byte kept.
void CopyPlane32(const CBltJob& j) {
    // A width of 13 gives 8 grouped pixels and a tail of 5.
    const int grouped = GroupedPixels(j.dstW);
    if (CCpuInfo().HasMMX()) {
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            // The tail's four bytes, the fourth included, all use the pixel's one plane byte.
            FloorBlendRowPerPixel32(d, s, d, p, grouped, 0);
            for (int x = grouped; x < j.dstW; ++x)
                for (int b = 0; b < 4; ++b) d[4 * x + b] = Blend8Trunc(s[4 * x + b], d[4 * x + b], p[x]);
        });
    } else {
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            for (int x = 0; x < j.dstW; ++x)
                for (int b = 0; b < 3; ++b) d[4 * x + b] = BlendMul(s[4 * x + b], d[4 * x + b], p[x]);
        });
    }
}

// Indexed [kind - 1][depth] by _Blt; all four opaque entries copy rows as bytes.
constexpr BltWorkerTable kCopyWorkers = {
    {CopyOpaque, CopyOpaque, CopyOpaque, CopyOpaque},
    {CopyKey16, CopyKey16, CopyKeyBytes<3>, CopyKeyBytes<4>},
    {CopyPlane16, CopyPlane16, CopyPlane24, CopyPlane32},
};

// ---- CBltAlpha ----

void AlphaOpaque16(const CBltJob& j) {
    // Opacity 0 draws nothing and 255 becomes a plain copy; otherwise the level is a >> 3, so a =
    // 100 weights the source 12/31 and the destination 19/31.
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (a == 255) return CopyOpaque(j);
    const auto table = LevelTable(j.bpp);
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        for (int x = 0; x < j.dstW; ++x) Store16(d + 2 * x, Blend16(table, Load16(s + 2 * x), Load16(d + 2 * x), a));
    });
}

// Colour bytes blended and lifted from 254 to 255; the fourth byte kept.
template <int bytes>
void AlphaBytesLifted(const CBltJob& j, int a) {
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        for (int x = 0; x < j.dstW; ++x)
            for (int b = 0; b < 3; ++b) d[bytes * x + b] = Blend8Lifted(s[bytes * x + b], d[bytes * x + b], a);
    });
}

void AlphaOpaque24(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    // Without MMX the colour bytes use the lifted blend; with MMX every byte of the row floors at
    // a.
    if (!CCpuInfo().HasMMX()) return AlphaBytesLifted<3>(j, a);
    const int n = j.dstW * 3;
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) { FloorBlendRow(d, s, d, n, a); });
}

void AlphaOpaque32(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (!CCpuInfo().HasMMX()) return AlphaBytesLifted<4>(j, a);
    // grouped counts the bytes of whole eight-pixel groups: width 10 gives 32 grouped bytes and a
    // tail of 8 that truncates, the fourth byte included.
    const int grouped = GroupedPixels(j.dstW) * 4;
    const int n = j.dstW * 4;
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        FloorBlendRow(d, s, d, grouped, a);
        for (int i = grouped; i < n; ++i) d[i] = Blend8Trunc(s[i], d[i], a);
    });
}

void AlphaKey16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    const auto table = LevelTable(j.bpp);
    const WORD key = Key16(j.key, j.bpp);
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        for (int x = 0; x < j.dstW; ++x) {
            WORD v = Load16(s + 2 * x);
            if (v == key) continue;  // the whole 16 bits are compared here
            // At 255 the source is stored as it is; otherwise Blend16 at level a >> 3.
            Store16(d + 2 * x, a == 255 ? v : Blend16(table, v, Load16(d + 2 * x), a));
        }
    });
}

template <int bytes>
void AlphaKeyBytes(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        for (int x = 0; x < j.dstW; ++x) {
            if (IsKeyBytes(s + bytes * x, j.key)) continue;
            // Other pixels blend their colour bytes at a; the fourth byte of a 32-bit pixel is
            // untouched.
            for (int b = 0; b < 3; ++b) d[bytes * x + b] = Blend8Lifted(s[bytes * x + b], d[bytes * x + b], a);
        }
    });
}

// The plane byte lowered by 255 - a, never below 0.
inline int LoweredPlane(int o, int a) { return std::max(0, o - (255 - a)); }

void AlphaPlane16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    // e = plane byte - (255 - a): 0 and below skip, 255 copies, else blend16 at e.
    const bool is555 = j.bpp == 15;
    // Lower 255 - a: a = 200 turns plane byte 100 into 45 and 40 into 0; 255 is reached only at a
    // = 255 with plane byte 255.
    ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) { PlaneBlendRow16(d, s, p, j.dstW, 255 - a, is555); });
}

void AlphaPlane24(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    const int n = j.dstW * 3;
    if (CCpuInfo().HasMMX()) {
        // Grouped counts bytes here, not pixels: width 5 gives n = 15, 8 grouped bytes and a tail
        // of 7, each with its own plane byte.
        const int grouped = n - n % 8;
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            FloorBlendRowPerByte(d, s, d, p, grouped, 255 - a);
            for (int i = grouped; i < n; ++i) d[i] = Blend8Trunc(s[i], d[i], LoweredPlane(p[i], a));
        });
    } else {
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            for (int i = 0; i < n; ++i) d[i] = Blend8Lifted(s[i], d[i], LoweredPlane(p[i], a));
        });
    }
}

void AlphaPlane32(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasMMX()) {
        const int grouped = GroupedPixels(j.dstW);
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            // Each pixel's one plane byte is lowered and applied to all four of its bytes; the
            // tail truncates.
            FloorBlendRowPerPixel32(d, s, d, p, grouped, 255 - a);
            for (int x = grouped; x < j.dstW; ++x) {
                int e = LoweredPlane(p[x], a);
                for (int b = 0; b < 4; ++b) d[4 * x + b] = Blend8Trunc(s[4 * x + b], d[4 * x + b], e);
            }
        });
    } else {
        ForEachRow(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
            for (int x = 0; x < j.dstW; ++x) {
                int e = LoweredPlane(p[x], a);
                for (int b = 0; b < 3; ++b) d[4 * x + b] = Blend8Lifted(s[4 * x + b], d[4 * x + b], e);
            }
        });
    }
}

constexpr BltWorkerTable kAlphaWorkers = {
    {AlphaOpaque16, AlphaOpaque16, AlphaOpaque24, AlphaOpaque32},
    {AlphaKey16, AlphaKey16, AlphaKeyBytes<3>, AlphaKeyBytes<4>},
    {AlphaPlane16, AlphaPlane16, AlphaPlane24, AlphaPlane32},
};

// ---- Cross-fade ----

template <class RowFn>
void ForEachRow3(const CBlend3Job& j, RowFn row) {
    // All three images step together; _Blend3 made width and height the smallest of the three
    // rectangles.
    const int bytes = BytesPerPixel(j.bpp);
    for (int y = 0; y < j.height; ++y) {
        BYTE* d = j.dst.Row(j.dstY + y) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
        const BYTE* a = j.first.Row(j.firstY + y) + static_cast<std::ptrdiff_t>(j.firstX) * bytes;
        const BYTE* b = j.second.Row(j.secondY + y) + static_cast<std::ptrdiff_t>(j.secondX) * bytes;
        row(d, a, b);
    }
}

int ClampLevel(int level) { return std::clamp(level, 0, 255); }

void Fade16(const CBlend3Job& j) {
    // The 0..255 level becomes a 0..31 table level: the second image is weighted level/31 and the
    // first (level ^ 31)/31, so 0 gives the first image (bit 15 cleared at 5-5-5) and 255 the
    // second.
    const int level = ClampLevel(j.level) >> 3;
    const auto table = LevelTable(j.bpp);
    ForEachRow3(j, [&](BYTE* d, const BYTE* a, const BYTE* b) {
        for (int x = 0; x < j.width; ++x) {
            WORD va = Load16(a + 2 * x), vb = Load16(b + 2 * x);
            // Equal pixels are stored as they are, since the split floors would otherwise lose a
            // unit: at level 16 a channel 10 gives 160 / 31 + 150 / 31 = 5 + 4 = 9.
            Store16(d + 2 * x, va == vb ? va : static_cast<WORD>(table[level][vb] + table[level ^ 31][va]));
        }
    });
}

// MMX: every byte (the fourth of 32-bit pixels too) floors. Without: 24 bits
// round toward zero, 32 bits use the multiply tables on the colour bytes.
template <int bytes>
void FadeBytes(const CBlend3Job& j) {
    const int level = ClampLevel(j.level);
    const int n = j.width * bytes;
    if (CCpuInfo().HasMMX()) {
        // The first image is the base and the second the blended source, so level 0 leaves the
        // first image's bytes and higher levels move toward the second.
        ForEachRow3(j, [&](BYTE* d, const BYTE* a, const BYTE* b) { FloorBlendRow(d, b, a, n, level); });
    } else if (bytes == 3) {
        ForEachRow3(j, [&](BYTE* d, const BYTE* a, const BYTE* b) {
            for (int i = 0; i < n; ++i) d[i] = Blend8Trunc(b[i], a[i], level);
        });
    } else {
        // The fourth destination byte is not written here.
        ForEachRow3(j, [&](BYTE* d, const BYTE* a, const BYTE* b) {
            for (int x = 0; x < j.width; ++x)
                for (int c = 0; c < 3; ++c)
                    d[4 * x + c] = static_cast<BYTE>(g_mulTable[b[4 * x + c] + 256 * level] +
                                                     g_mulInvTable[a[4 * x + c] + 256 * level]);
        });
    }
}

constexpr Blend3Worker kFadeWorkers[4] = {Fade16, Fade16, FadeBytes<3>, FadeBytes<4>};

}  // namespace

void CBltCopy::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kCopyWorkers, true);
}

void CBltCopy::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                      RECT secondRect, RECT clip, int level) {
    // With no three-image workers _Blend3 still clips and locks, but draws nothing.
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}

void CBltAlpha::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kAlphaWorkers, true);
}

void CBltAlpha::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                       RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kFadeWorkers);
}
