#include "graphics/blend_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline BYTE Floor8(int s, int base, int a) { return static_cast<BYTE>(base + (((s - base) * a) >> 8)); }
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
