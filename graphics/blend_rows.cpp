/*
 * Implements the flooring byte blends and the 16-bit alpha-plane blend one row at a time. Each
 * function first runs an SSE2 loop over whole 16-byte blocks (eight pixels at 16 bits) and then
 * finishes the remainder with a scalar loop, so any row length works. Floor8 and Lowered define
 * the results; the vector helpers widen bytes to 16-bit lanes, compute the same values and pack
 * them back.
 */
#include "graphics/blend_rows.h"

#include <cstring>

#include "graphics/blend_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The shift floors negative products: s = 100, base = 200, a = 128 gives 200 + (-12800 >> 8) =
// 150, and s = 0, base = 1, a = 128 gives 0, not 1.
inline BYTE Floor8(int s, int base, int a) { return static_cast<BYTE>(base + (((s - base) * a) >> 8)); }
// o = 100, lower = 55 gives 45; o = 40 gives 0.
inline int Lowered(int o, int lower) { return o > lower ? o - lower : 0; }

#if defined(__SSE2__)
// Eight bytes in 16-bit lanes: the low 16 bits of (s - base) * a, shifted right
// logically by 8 and added to base, keep the low byte. That byte is exactly
// base + floor((s - base) * a / 256), which always lies in 0..255.
inline __m128i Floor16(__m128i s, __m128i base, __m128i a) {
    __m128i t = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, base), a), 8);
    return _mm_and_si128(_mm_add_epi16(t, base), _mm_set1_epi16(0xFF));
}
// Sixteen bytes at the opacities a (low eight bytes) and b (high eight), in 16-bit lanes.
inline __m128i Floor8x16(__m128i s, __m128i base, __m128i aLow, __m128i aHigh) {
    // Floor16 leaves each lane in 0..255, so the saturating pack returns the sixteen bytes
    // unchanged.
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Floor16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(base, zero), aLow);
    __m128i hi = Floor16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(base, zero), aHigh);
    return _mm_packus_epi16(lo, hi);
}
inline __m128i Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

}  // namespace

void FloorBlendRow(BYTE* out, const BYTE* s, const BYTE* base, int n, int a) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    for (; i + 16 <= n; i += 16) Store(out + i, Floor8x16(Load(s + i), Load(base + i), va, va));
#endif
    for (; i < n; ++i) out[i] = Floor8(s[i], base[i], a);
}

void FloorBlendRowPerByte(BYTE* out, const BYTE* s, const BYTE* base, const BYTE* alpha, int n, int lower) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Unsigned saturating subtraction gives the same max(0, alpha - lower) as Lowered.
    const __m128i vl = _mm_set1_epi8(static_cast<char>(lower));
    for (; i + 16 <= n; i += 16) {
        __m128i e = _mm_subs_epu8(Load(alpha + i), vl);
        Store(out + i, Floor8x16(Load(s + i), Load(base + i), _mm_unpacklo_epi8(e, zero), _mm_unpackhi_epi8(e, zero)));
    }
#endif
    for (; i < n; ++i) out[i] = Floor8(s[i], base[i], Lowered(alpha[i], lower));
}

void FloorBlendRowPerPixel32(BYTE* out, const BYTE* s, const BYTE* base, const BYTE* alpha, int pixels, int lower) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vl = _mm_set1_epi8(static_cast<char>(lower));
    for (; x + 4 <= pixels; x += 4) {
        // Four plane bytes hold the opacities of four 4-byte pixels, one 16-byte block.
        int four;
        std::memcpy(&four, alpha + x, 4);
        __m128i e = _mm_subs_epu8(_mm_cvtsi32_si128(four), vl);
        e = _mm_unpacklo_epi8(e, zero);   // e0 e1 e2 e3 in 16-bit lanes
        e = _mm_unpacklo_epi16(e, e);     // e0 e0 e1 e1 e2 e2 e3 e3
        __m128i lo = _mm_unpacklo_epi32(e, e);  // e0 x4, e1 x4
        __m128i hi = _mm_unpackhi_epi32(e, e);  // e2 x4, e3 x4
        Store(out + 4 * x, Floor8x16(Load(s + 4 * x), Load(base + 4 * x), lo, hi));
    }
#endif
    for (; x < pixels; ++x) {
        int e = Lowered(alpha[x], lower);
        for (int b = 0; b < 4; ++b) out[4 * x + b] = Floor8(s[4 * x + b], base[4 * x + b], e);
    }
}

#if defined(__SSE2__)
namespace {

// c * level / 31, floored, for c * level below 2048: (x * 2115) >> 16 is exact there.
inline __m128i Div31(__m128i x) { return _mm_mulhi_epu16(x, _mm_set1_epi16(2115)); }

// The level-table entry of eight pixels at eight levels, computed.
template <bool is555>
inline __m128i Scaled16(__m128i p, __m128i level) {
    // With level at most 31 each product c * level is at most 63 * 31 = 1953, inside Div31's exact
    // range, so each lane equals the matching level-table entry; bit 15 of a 5-5-5 pixel is masked
    // off just as the table ignores it.
    const __m128i m5 = _mm_set1_epi16(31);
    __m128i b = _mm_and_si128(p, m5);
    __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(is555 ? 31 : 63));
    __m128i r = is555 ? _mm_and_si128(_mm_srli_epi16(p, 10), m5) : _mm_srli_epi16(p, 11);
    b = Div31(_mm_mullo_epi16(b, level));
    g = Div31(_mm_mullo_epi16(g, level));
    r = Div31(_mm_mullo_epi16(r, level));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, is555 ? 10 : 11), _mm_slli_epi16(g, 5)), b);
}

// Handles whole groups of eight pixels and returns how many it did, leaving the rest to the scalar
// loop of PlaneBlendRow16.
template <bool is555>
int PlaneBlend16Sse2(BYTE* d, const BYTE* s, const BYTE* alpha, int n, int lower) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i vLower = _mm_set1_epi16(static_cast<short>(lower));
    const __m128i v31 = _mm_set1_epi16(31);
    const __m128i v255 = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        long long eight;
        std::memcpy(&eight, alpha + i, 8);
        // Plane bytes at or below lower saturate to 0 and are kept, like e <= 0 in the scalar
        // loop.
        __m128i e = _mm_subs_epu16(_mm_unpacklo_epi8(_mm_cvtsi64_si128(eight), zero), vLower);
        __m128i vs = Load(s + 2 * i), vd = Load(d + 2 * i);
        __m128i level = _mm_srli_epi16(e, 3);
        __m128i blend = _mm_add_epi16(Scaled16<is555>(vs, level), Scaled16<is555>(vd, _mm_xor_si128(level, v31)));
        // keep is applied last, so e == 0 leaves the destination untouched; copy stores the source
        // with bit 15 as it is, while a blended 5-5-5 pixel always has bit 15 clear.
        __m128i keep = _mm_cmpeq_epi16(e, zero);
        __m128i copy = _mm_cmpeq_epi16(e, v255);
        __m128i out = _mm_or_si128(_mm_and_si128(copy, vs), _mm_andnot_si128(copy, blend));
        out = _mm_or_si128(_mm_and_si128(keep, vd), _mm_andnot_si128(keep, out));
        Store(d + 2 * i, out);
    }
    return i;
}

}  // namespace
#endif

void PlaneBlendRow16(BYTE* d, const BYTE* s, const BYTE* alpha, int n, int lower, bool is555) {
    int i = 0;
#if defined(__SSE2__)
    i = is555 ? PlaneBlend16Sse2<true>(d, s, alpha, n, lower) : PlaneBlend16Sse2<false>(d, s, alpha, n, lower);
#endif
    const WORD(*table)[65536] = is555 ? g_alphaTable555 : g_alphaTable565;
    for (; i < n; ++i) {
        int e = alpha[i] - lower;
        if (e <= 0) continue;
        WORD vs, vd;
        std::memcpy(&vs, s + 2 * i, 2);
        std::memcpy(&vd, d + 2 * i, 2);
        // Example: e = 200 gives level 25, the source weighted 25/31 and the destination 6/31; as
        // the two weights add up to 31 the channels never carry into each other.
        int level = e >> 3;
        WORD v = e == 255 ? vs : static_cast<WORD>(table[level][vs] + table[level ^ 31][vd]);
        std::memcpy(d + 2 * i, &v, 2);
    }
}
