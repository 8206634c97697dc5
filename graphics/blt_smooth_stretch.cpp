#include "graphics/blt_smooth_stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/blt_stretch.h"
#include "graphics/cpu_info.h"

using namespace blt;

namespace {

// Channels of a pixel format, in the order blue, green, red.
struct CFormat555 {
    static constexpr int kBytes = 2;
    static void Unpack(const BYTE* p, int c[3]) {
        WORD v = Load16(p);
        c[0] = v & 31;
        c[1] = (v >> 5) & 31;
        c[2] = (v >> 10) & 31;
    }
    static WORD Pack(const int c[3]) { return static_cast<WORD>(c[0] | (c[1] << 5) | (c[2] << 10)); }
};

struct CFormat565 {
    static constexpr int kBytes = 2;
    static void Unpack(const BYTE* p, int c[3]) {
        WORD v = Load16(p);
        c[0] = v & 31;
        c[1] = (v >> 5) & 63;
        c[2] = v >> 11;
    }
    static WORD Pack(const int c[3]) { return static_cast<WORD>(c[0] | (c[1] << 5) | (c[2] << 11)); }
};

template <int bytes>
struct CFormatBytes {
    static constexpr int kBytes = bytes;
    static void Unpack(const BYTE* p, int c[3]) {
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[2];
    }
};

// Is the source pixel the colour key, in the format's own terms.
struct CKeyTest {
    int bpp;
    WORD key16;
    COLORREF key;
    bool operator()(const BYTE* p) const {
        return bpp == 15 || bpp == 16 ? IsKey16(Load16(p), key16, bpp) : IsKeyBytes(p, key);
    }
};

// The sampling position along one axis: the pixel at or before it and the
// fraction towards the next, rounded to a float.
struct CSample {
    int base;
    float fraction;
};

std::vector<CSample> Samples(int srcSize, int dstSize) {
    std::vector<CSample> samples(static_cast<std::size_t>(dstSize));
    const double ratio = CBltStretch::Ratio(srcSize, dstSize);
    for (int i = 0; i < dstSize; ++i) {
        double pos = static_cast<double>(i) * ratio;
        int base = static_cast<int>(pos);
        samples[static_cast<std::size_t>(i)] = CSample{base, static_cast<float>(pos - base)};
    }
    return samples;
}

template <class T>
inline int Filter(int p00, int p01, int p10, int p11, T fx, T fy) {
    T top = static_cast<T>(p00) + static_cast<T>(p01 - p00) * fx;
    T bottom = static_cast<T>(p10) + static_cast<T>(p11 - p10) * fx;
    return static_cast<int>(top + (bottom - top) * fy);
}

// Calls write(d, c, o, edge) for every destination position that is not
// skipped: c the filtered channels, o the filtered plane byte (kind 3), edge the
// source pixel used unfiltered at the right and bottom edges (else null).
// Keyed loops skip a position when the key is any of the pixels it reads.
template <class F, class T, bool keyed, class WriteFn>
void SmoothLoop(const CBltJob& j, WriteFn write) {
    constexpr int bytes = F::kBytes;
    const std::vector<CSample> cols = Samples(j.srcW, j.dstW);
    const std::vector<CSample> rows = Samples(j.srcH, j.dstH);
    const CKeyTest isKey{j.bpp, Key16(j.key, j.bpp), j.key};
    const bool plane = j.src.plane != nullptr;
    const int pb = j.src.planeBytes;
    auto pixelAt = [&](int x, int y) {
        return j.src.Row(j.srcY + y) + static_cast<std::ptrdiff_t>(j.srcX + x) * bytes;
    };
    auto planeAt = [&](int x, int y) -> int {
        return j.src.PlaneRow(j.srcY + y)[static_cast<std::ptrdiff_t>(j.srcX + x) * pb];
    };
    for (int y = 0; y < j.dstH; ++y) {
        BYTE* drow = j.dst.Row(j.dstY + y) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
        const CSample sy = rows[static_cast<std::size_t>(y)];
        // Positions are kept inside the source rectangle whatever the rounding.
        const int y0 = std::clamp(sy.base, 0, j.srcH - 1);
        const bool bottomEdge = sy.base + 1 >= j.srcH;
        const T fy = sy.fraction;
        for (int x = 0; x < j.dstW; ++x) {
            const CSample sx = cols[static_cast<std::size_t>(x)];
            const int x0 = std::clamp(sx.base, 0, j.srcW - 1);
            int c[3];
            int o = 0;
            const BYTE* edge = nullptr;
            if (sx.base + 1 >= j.srcW)
                edge = pixelAt(j.srcW - 1, y0);
            else if (bottomEdge)
                edge = pixelAt(x0, j.srcH - 1);
            if (edge) {
                if (keyed && isKey(edge)) continue;
                F::Unpack(edge, c);
                if (plane) o = sx.base + 1 >= j.srcW ? planeAt(j.srcW - 1, y0) : planeAt(x0, j.srcH - 1);
            } else {
                const BYTE* p00 = pixelAt(x0, y0);
                const BYTE* p01 = p00 + bytes;
                const BYTE* p10 = pixelAt(x0, y0 + 1);
                const BYTE* p11 = p10 + bytes;
                if (keyed && (isKey(p00) || isKey(p01) || isKey(p10) || isKey(p11))) continue;
                int c00[3], c01[3], c10[3], c11[3];
                F::Unpack(p00, c00);
                F::Unpack(p01, c01);
                F::Unpack(p10, c10);
                F::Unpack(p11, c11);
                const T fx = sx.fraction;
                for (int k = 0; k < 3; ++k) c[k] = Filter<T>(c00[k], c01[k], c10[k], c11[k], fx, fy);
                if (plane)
                    o = Filter<T>(planeAt(x0, y0), planeAt(x0 + 1, y0), planeAt(x0, y0 + 1), planeAt(x0 + 1, y0 + 1),
                                  fx, fy);
            }
            write(drow + static_cast<std::ptrdiff_t>(x) * bytes, c, o, edge);
        }
    }
}

// ---- Opaque 24- and 32-bit sources, row by row ----
//
// The same double arithmetic as Filter, reordered: the horizontal step of a
// source row (top or bottom of the formula) depends only on that row and the
// destination column, so it is computed once per source row for the whole
// destination row and kept while the next destination rows read the same
// source rows. The four channel lanes (B, G, R and the fourth byte) go through
// one vector; each lane does exactly the scalar operations, in the same order,
// and nothing is fused, so the bytes are those of the per-pixel loop.

// The widest loop allowed (0 portable, 1 AVX2); lowered by tests.
int g_WidestVectors = 1;

using V4d = double __attribute__((vector_size(32)));
using V4i = int __attribute__((vector_size(16)));
using V4b = unsigned char __attribute__((vector_size(4)));

template <int bytes>
inline V4i LoadChannels(const BYTE* p) {
    V4b b{};
    std::memcpy(&b, p, bytes);
    return __builtin_convertvector(b, V4i);
}

// The horizontal step of one source row for the interior columns: four
// doubles per column.
template <int bytes>
inline void HorizontalRow(const BYTE* row, const CSample* cols, int count, double* out) {
    for (int i = 0; i < count; ++i) {
        const BYTE* p = row + static_cast<std::ptrdiff_t>(cols[i].base) * bytes;
        const V4i p0 = LoadChannels<bytes>(p);
        const V4i p1 = LoadChannels<bytes>(p + bytes);
        const double fx = cols[i].fraction;
        const V4d h = __builtin_convertvector(p0, V4d) + __builtin_convertvector(p1 - p0, V4d) * fx;
        std::memcpy(out + 4 * i, &h, sizeof h);
    }
}

#if defined(__x86_64__)
// The same steps in AVX2 instructions: four doubles a step, each lane the
// scalar operation (no fused multiply-add), so the bytes are identical.
#define QV_SMOOTH_AVX2 1

// Keeps a product apart from the addition that follows it: the compiler may
// not fuse the two into one multiply-add (where the target has one), which
// would round once where the formula rounds twice.
#define QV_KEEP_ROUNDED(product) asm("" : "+x"(product))

template <int bytes>
__attribute__((target("avx2"))) void HorizontalRowAvx2(const BYTE* row, const CSample* cols, const double* fx,
                                                       int count, double* out) {
    // Neighbouring columns of an enlargement share their source pixels.
    int base = -1;
    __m256d p0d = _mm256_setzero_pd(), diff = _mm256_setzero_pd();
    for (int i = 0; i < count; ++i) {
        if (cols[i].base != base) {
            base = cols[i].base;
            long long two = 0;  // the pixel and its right neighbour
            std::memcpy(&two, row + static_cast<std::ptrdiff_t>(base) * bytes, 2 * bytes);
            const __m128i both = _mm_cvtsi64_si128(two);
            const __m128i p0 = _mm_cvtepu8_epi32(both);
            const __m128i p1 = _mm_cvtepu8_epi32(_mm_srli_si128(both, bytes));
            p0d = _mm256_cvtepi32_pd(p0);
            diff = _mm256_cvtepi32_pd(_mm_sub_epi32(p1, p0));
        }
        __m256d step = _mm256_mul_pd(diff, _mm256_broadcast_sd(fx + i));
        QV_KEEP_ROUNDED(step);
        _mm256_storeu_pd(out + 4 * i, _mm256_add_pd(p0d, step));
    }
}

// trunc(top + (bottom - top) * fy) of one column, four channel lanes, given
// top and bottom - top.
__attribute__((target("avx2"))) inline __m128i VerticalAvx2(__m256d top, __m256d span, __m256d fy) {
    __m256d step = _mm256_mul_pd(span, fy);
    QV_KEEP_ROUNDED(step);
    return _mm256_cvttpd_epi32(_mm256_add_pd(top, step));
}

// Four filtered pixels (as 32-bit lanes) written as bytes: the fourth byte of
// a filtered 32-bit pixel is 0, and 24-bit pixels drop it.
template <int bytes>
__attribute__((target("avx2"))) inline void StoreFourAvx2(BYTE* d, __m128i p0, __m128i p1, __m128i p2, __m128i p3) {
    const __m128i px = _mm_packus_epi16(_mm_packus_epi32(p0, p1), _mm_packus_epi32(p2, p3));
    if constexpr (bytes == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(px, _mm_set1_epi32(0x00FFFFFF)));
    } else {
        alignas(16) BYTE tight[16];
        const __m128i squeeze = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        _mm_store_si128(reinterpret_cast<__m128i*>(tight), _mm_shuffle_epi8(px, squeeze));
        std::memcpy(d, tight, 12);
    }
}

template <int bytes>
__attribute__((target("avx2"))) inline void StoreOneAvx2(BYTE* d, __m128i v) {
    const __m128i px = _mm_and_si128(_mm_packus_epi16(_mm_packus_epi32(v, v), v), _mm_set1_epi32(0x00FFFFFF));
    const int value = _mm_cvtsi128_si32(px);
    std::memcpy(d, &value, bytes);
}

// The vertical step of one destination row, or of two rows that read the same
// two source rows (an enlargement): those share the loads and bottom - top.
template <int bytes, bool pair>
__attribute__((target("avx2"))) void VerticalRowsAvx2(BYTE* row0, BYTE* row1, const double* top, const double* bottom,
                                                      double fy0, double fy1, int count) {
    const __m256d f0 = _mm256_set1_pd(fy0), f1 = _mm256_set1_pd(fy1);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const double* t = top + 4 * x;
        const double* b = bottom + 4 * x;
        const __m256d t0 = _mm256_loadu_pd(t), t1 = _mm256_loadu_pd(t + 4), t2 = _mm256_loadu_pd(t + 8),
                      t3 = _mm256_loadu_pd(t + 12);
        const __m256d s0 = _mm256_sub_pd(_mm256_loadu_pd(b), t0), s1 = _mm256_sub_pd(_mm256_loadu_pd(b + 4), t1),
                      s2 = _mm256_sub_pd(_mm256_loadu_pd(b + 8), t2), s3 = _mm256_sub_pd(_mm256_loadu_pd(b + 12), t3);
        StoreFourAvx2<bytes>(row0 + static_cast<std::ptrdiff_t>(x) * bytes, VerticalAvx2(t0, s0, f0),
                             VerticalAvx2(t1, s1, f0), VerticalAvx2(t2, s2, f0), VerticalAvx2(t3, s3, f0));
        if constexpr (pair)
            StoreFourAvx2<bytes>(row1 + static_cast<std::ptrdiff_t>(x) * bytes, VerticalAvx2(t0, s0, f1),
                                 VerticalAvx2(t1, s1, f1), VerticalAvx2(t2, s2, f1), VerticalAvx2(t3, s3, f1));
    }
    for (; x < count; ++x) {
        const __m256d t = _mm256_loadu_pd(top + 4 * x);
        const __m256d span = _mm256_sub_pd(_mm256_loadu_pd(bottom + 4 * x), t);
        StoreOneAvx2<bytes>(row0 + static_cast<std::ptrdiff_t>(x) * bytes, VerticalAvx2(t, span, f0));
        if constexpr (pair) StoreOneAvx2<bytes>(row1 + static_cast<std::ptrdiff_t>(x) * bytes, VerticalAvx2(t, span, f1));
    }
}
#endif

// Kept horizontal steps of the two source rows last used.
struct CRowCache {
    std::vector<double> fx;  // the columns' fractions, widened once
    std::vector<double> rows[2];
    int source[2] = {-1, -1};
};

template <int bytes, int level>
const double* HorizontalOf(CRowCache& cache, const CBltJob& j, const CSample* cols, int inner, int y) {
    for (int k = 0; k < 2; ++k)
        if (cache.source[k] == y) return cache.rows[k].data();
    // Replace the lower row: destination rows only move down the source.
    const int k = cache.source[0] < cache.source[1] ? 0 : 1;
    const BYTE* row = j.src.Row(j.srcY + y) + static_cast<std::ptrdiff_t>(j.srcX) * bytes;
#ifdef QV_SMOOTH_AVX2
    if constexpr (level > 0) {
        HorizontalRowAvx2<bytes>(row, cols, cache.fx.data(), inner, cache.rows[k].data());
    } else
#endif
        HorizontalRow<bytes>(row, cols, inner, cache.rows[k].data());
    cache.source[k] = y;
    return cache.rows[k].data();
}

template <int bytes, int level>
void SmoothOpaqueRows(const CBltJob& j, const CSample* cols, const CSample* rows, int inner, CRowCache& cache) {
    for (int y = 0; y < j.dstH; ++y) {
        BYTE* drow = j.dst.Row(j.dstY + y) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
        const CSample sy = rows[y];
        const int y0 = std::clamp(sy.base, 0, j.srcH - 1);
        const BYTE* srow = j.src.Row(j.srcY + y0) + static_cast<std::ptrdiff_t>(j.srcX) * bytes;
        int done = 1;  // destination rows written in this pass
        if (sy.base + 1 >= j.srcH) {
            // The bottom edge: source pixels unfiltered.
            const BYTE* last = j.src.Row(j.srcY + j.srcH - 1) + static_cast<std::ptrdiff_t>(j.srcX) * bytes;
            for (int x = 0; x < inner; ++x)
                std::memcpy(drow + static_cast<std::ptrdiff_t>(x) * bytes,
                            last + static_cast<std::ptrdiff_t>(std::clamp(cols[x].base, 0, j.srcW - 1)) * bytes,
                            bytes);
        } else {
            const double* top = HorizontalOf<bytes, level>(cache, j, cols, inner, y0);
            const double* bottom = HorizontalOf<bytes, level>(cache, j, cols, inner, y0 + 1);
#ifdef QV_SMOOTH_AVX2
            if constexpr (level == 1) {
                if (y + 1 < j.dstH && rows[y + 1].base == sy.base) {
                    BYTE* next = j.dst.Row(j.dstY + y + 1) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
                    VerticalRowsAvx2<bytes, true>(drow, next, top, bottom, sy.fraction, rows[y + 1].fraction, inner);
                    done = 2;
                } else {
                    VerticalRowsAvx2<bytes, false>(drow, nullptr, top, bottom, sy.fraction, 0.0, inner);
                }
            } else
#endif
            {
                const double fy = sy.fraction;
                for (int x = 0; x < inner; ++x) {
                    V4d t, b;
                    std::memcpy(&t, top + 4 * x, sizeof t);
                    std::memcpy(&b, bottom + 4 * x, sizeof b);
                    const V4i v = __builtin_convertvector(t + (b - t) * fy, V4i);
                    V4b out = __builtin_convertvector(v, V4b);
                    if constexpr (bytes == 4) out[3] = 0;  // a filtered pixel has the fourth byte 0
                    std::memcpy(drow + static_cast<std::ptrdiff_t>(x) * bytes, &out, bytes);
                }
            }
        }
        // The right edge: the last source column, unfiltered and whole.
        for (int k = 0; k < done; ++k) {
            BYTE* d = j.dst.Row(j.dstY + y + k) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
            for (int x = inner; x < j.dstW; ++x)
                std::memcpy(d + static_cast<std::ptrdiff_t>(x) * bytes,
                            srow + static_cast<std::ptrdiff_t>(j.srcW - 1) * bytes, bytes);
        }
        y += done - 1;
    }
}

template <int bytes>
void SmoothOpaque(const CBltJob& j) {
    const std::vector<CSample> cols = Samples(j.srcW, j.dstW);
    const std::vector<CSample> rows = Samples(j.srcH, j.dstH);
    // Sampling positions only grow, so the right-edge columns come last.
    int inner = 0;
    while (inner < j.dstW && cols[static_cast<std::size_t>(inner)].base + 1 < j.srcW) ++inner;
    CRowCache cache;
    for (std::vector<double>& row : cache.rows) row.resize(static_cast<std::size_t>(inner) * 4);
    for (int i = 0; i < inner; ++i) cache.fx.push_back(cols[static_cast<std::size_t>(i)].fraction);
#ifdef QV_SMOOTH_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (g_WidestVectors >= 1 && avx2)
        return SmoothOpaqueRows<bytes, 1>(j, cols.data(), rows.data(), inner, cache);
#endif
    SmoothOpaqueRows<bytes, 0>(j, cols.data(), rows.data(), inner, cache);
}

// ---- CBltSmoothStretch: double precision, no processor test ----

template <class F, bool keyed>
void Smooth16(const CBltJob& j) {
    SmoothLoop<F, double, keyed>(j, [](BYTE* d, const int c[3], int, const BYTE*) { Store16(d, F::Pack(c)); });
}

template <bool keyed>
void Smooth24(const CBltJob& j) {
    SmoothLoop<CFormatBytes<3>, double, keyed>(j, [](BYTE* d, const int c[3], int, const BYTE*) {
        for (int b = 0; b < 3; ++b) d[b] = static_cast<BYTE>(c[b]);
    });
}

// A filtered pixel is written with the fourth byte 0; an edge pixel whole.
template <bool keyed>
void Smooth32(const CBltJob& j) {
    SmoothLoop<CFormatBytes<4>, double, keyed>(j, [](BYTE* d, const int c[3], int, const BYTE* edge) {
        if (edge)
            std::memcpy(d, edge, 4);
        else
            Store32(d, static_cast<DWORD>(c[0] | (c[1] << 8) | (c[2] << 16)));
    });
}

template <class F>
void SmoothPlane16(const CBltJob& j) {
    const auto table = LevelTable(j.bpp);
    SmoothLoop<F, double, false>(j, [table](BYTE* d, const int c[3], int o, const BYTE*) {
        Store16(d, Blend16(table, F::Pack(c), Load16(d), o));
    });
}

template <int bytes>
void SmoothPlaneBytes(const CBltJob& j) {
    SmoothLoop<CFormatBytes<bytes>, double, false>(j, [](BYTE* d, const int c[3], int o, const BYTE*) {
        if (o == 0) return;
        for (int b = 0; b < 3; ++b) d[b] = BlendMul(c[b], d[b], o);
    });
}

constexpr BltWorkerTable kSmoothWorkers = {
    {Smooth16<CFormat555, false>, Smooth16<CFormat565, false>, SmoothOpaque<3>, SmoothOpaque<4>},
    {Smooth16<CFormat555, true>, Smooth16<CFormat565, true>, Smooth24<true>, Smooth32<true>},
    {SmoothPlane16<CFormat555>, SmoothPlane16<CFormat565>, SmoothPlaneBytes<3>, SmoothPlaneBytes<4>},
};

// ---- CBltSmoothStretchAlpha: float with SSE, double without ----

template <class F, class T, bool keyed>
void SmoothAlpha16As(const CBltJob& j, int a) {
    const auto table = LevelTable(j.bpp);
    SmoothLoop<F, T, keyed>(j, [table, a](BYTE* d, const int c[3], int, const BYTE*) {
        Store16(d, Blend16(table, F::Pack(c), Load16(d), a));
    });
}

template <class F, bool keyed>
void SmoothAlpha16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlpha16As<F, float, keyed>(j, a);
    else
        SmoothAlpha16As<F, double, keyed>(j, a);
}

template <int bytes, class T, bool keyed>
void SmoothAlphaBytesAs(const CBltJob& j, int a) {
    SmoothLoop<CFormatBytes<bytes>, T, keyed>(j, [a](BYTE* d, const int c[3], int, const BYTE*) {
        for (int b = 0; b < 3; ++b) d[b] = BlendMul(c[b], d[b], a);
    });
}

template <int bytes, bool keyed>
void SmoothAlphaBytes(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlphaBytesAs<bytes, float, keyed>(j, a);
    else
        SmoothAlphaBytesAs<bytes, double, keyed>(j, a);
}

// The plane's opacity combined with a: e = plane + a - 256; 0 and below skip.
inline int PlaneOpacity(int o, int a) { return std::min(o + a - 256, 255); }

template <class F, class T>
void SmoothAlphaPlane16As(const CBltJob& j, int a) {
    const auto table = LevelTable(j.bpp);
    SmoothLoop<F, T, false>(j, [table, a](BYTE* d, const int c[3], int o, const BYTE*) {
        int e = PlaneOpacity(o, a);
        if (e > 0) Store16(d, Blend16(table, F::Pack(c), Load16(d), e));
    });
}

template <class F>
void SmoothAlphaPlane16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlphaPlane16As<F, float>(j, a);
    else
        SmoothAlphaPlane16As<F, double>(j, a);
}

template <int bytes, class T>
void SmoothAlphaPlaneBytesAs(const CBltJob& j, int a) {
    SmoothLoop<CFormatBytes<bytes>, T, false>(j, [a](BYTE* d, const int c[3], int o, const BYTE*) {
        int e = PlaneOpacity(o, a);
        if (e <= 0) return;
        for (int b = 0; b < 3; ++b) d[b] = BlendMul(c[b], d[b], e);
    });
}

void SmoothAlphaPlane24(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlphaPlaneBytesAs<3, float>(j, a);
    else
        SmoothAlphaPlaneBytesAs<3, double>(j, a);
}

// The 32-bit alpha-plane loop has no SSE form.
void SmoothAlphaPlane32(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (a) SmoothAlphaPlaneBytesAs<4, double>(j, a);
}

constexpr BltWorkerTable kSmoothAlphaWorkers = {
    {SmoothAlpha16<CFormat555, false>, SmoothAlpha16<CFormat565, false>, SmoothAlphaBytes<3, false>,
     SmoothAlphaBytes<4, false>},
    {SmoothAlpha16<CFormat555, true>, SmoothAlpha16<CFormat565, true>, SmoothAlphaBytes<3, true>,
     SmoothAlphaBytes<4, true>},
    {SmoothAlphaPlane16<CFormat555>, SmoothAlphaPlane16<CFormat565>, SmoothAlphaPlane24, SmoothAlphaPlane32},
};

}  // namespace

int CBltSmoothStretch::LimitVectors(int widest) {
    const int was = g_WidestVectors;
    g_WidestVectors = widest;
    return was;
}

void CBltSmoothStretch::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip,
                            int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kSmoothWorkers, false);
}

void CBltSmoothStretch::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect,
                               RECT firstRect, RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}

void CBltSmoothStretchAlpha::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip,
                                 int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kSmoothAlphaWorkers, false);
}

void CBltSmoothStretchAlpha::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect,
                                    RECT firstRect, RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}
