#include "transitions/rule_blend_effect.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/blend_tables.h"
#include "graphics/cpu_info.h"
#include "transitions/surface_rows.h"

namespace {

// Row j of a mask in memory order, or null where the mask has no pixels (outside
// its 640 x 480, or a mask that could not be made): such places count as 0.
const BYTE* MaskRow(CMemorySurface& mask, int j) {
    BYTE* pixels = mask.GetPixels();
    if (!pixels || j < 0 || j >= CRuleBlendEffect::kMaskHeight) return nullptr;
    return pixels + static_cast<std::ptrdiff_t>(j) * mask.GetPitch();
}

int ClampTo255(int progress) { return std::clamp(progress, 0, 255); }

// The byte-wise blend of a row: every byte with the mask byte at its own offset
// (the first maskBytes bytes; 0 after them), t = m + (255 - 2p) saturated to
// 255 below p = 128 and m - (2p - 255) saturated to 0 from it, and the byte
// n + floor((o - n) * t / 256). Sixteen bytes at a time where the processor
// has SSE2: on 16-bit lanes the low 16 bits of the product shifted right by 8
// are that floor modulo 256, and the sum with n, taken modulo 256, is exact
// because the result lies in 0..255.
void BlendBytesSaturated(BYTE* d, const BYTE* o, const BYTE* n, const BYTE* m, int maskBytes, int rowBytes, int p) {
    const int add = p < 128 ? 255 - 2 * p : 0;
    const int sub = p < 128 ? 0 : 2 * p - 255;
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i vAdd = _mm_set1_epi8(static_cast<char>(add));
    const __m128i vSub = _mm_set1_epi8(static_cast<char>(sub));
    for (; k + 16 <= rowBytes; k += 16) {
        const __m128i o8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + k));
        const __m128i n8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + k));
        __m128i m8 = zero;
        if (k + 16 <= maskBytes) {
            m8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + k));
        } else if (k < maskBytes) {
            alignas(16) BYTE part[16] = {};
            std::memcpy(part, m + k, static_cast<std::size_t>(maskBytes - k));
            m8 = _mm_load_si128(reinterpret_cast<const __m128i*>(part));
        }
        const __m128i t8 = _mm_subs_epu8(_mm_adds_epu8(m8, vAdd), vSub);
        auto half = [&](__m128i oh, __m128i nh, __m128i th) {
            const __m128i product = _mm_mullo_epi16(_mm_sub_epi16(oh, nh), th);
            return _mm_and_si128(_mm_add_epi16(_mm_srli_epi16(product, 8), nh), low);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(o8, zero), _mm_unpacklo_epi8(n8, zero), _mm_unpacklo_epi8(t8, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(o8, zero), _mm_unpackhi_epi8(n8, zero), _mm_unpackhi_epi8(t8, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < rowBytes; ++k) {
        const int mk = k < maskBytes ? m[k] : 0;
        const int t = p < 128 ? std::min(mk + add, 255) : std::max(mk - sub, 0);
        d[k] = static_cast<BYTE>(n[k] + (((o[k] - n[k]) * t) >> 8));
    }
}

}  // namespace

CRuleBlendEffect::CRuleBlendEffect() {
    if (m_mask24.Create(nullptr, kMaskWidth, kMaskHeight, false, true, 0)) m_mask24.Fill(0);
    m_mask32.Create(nullptr, kMaskWidth, kMaskHeight, false, true, 32);
}

CRuleBlendEffect::~CRuleBlendEffect() {
    m_mask24.Release();
    m_mask32.Release();
}

void CRuleBlendEffect::Kernel15(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    _Kernel16(g_alphaTable555, target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CRuleBlendEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    _Kernel16(g_alphaTable565, target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CRuleBlendEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    _KernelBytes(3, m_mask24, target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CRuleBlendEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                RECT oldSrc, RECT newSrc, RECT, int progress) {
    _KernelBytes(4, m_mask32, target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

// The old picture's weight is A = clamp(m + 256 - 2p, 0, 255); the two level
// tables give the new pixel at 31 - A / 8 and the old one at A / 8, and their
// sum is the blend. Pixels equal in both pictures are copied as they are.
void CRuleBlendEffect::_Kernel16(const WORD (*table)[65536], CSurfaceBase* target, CSurfaceBase* oldImage,
                                 CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc, const RECT& newSrc,
                                 int progress) {
    const int p = ClampTo255(progress);
    const int w = RectWidth(dst), h = RectHeight(dst);
    const CSurfaceRows to(target, dst, 2), from(oldImage, oldSrc, 2), into(newImage, newSrc, 2);
    for (int j = 0; j < h; ++j) {
        const BYTE* mask = MaskRow(m_mask24, j);
        WORD* d = reinterpret_cast<WORD*>(to.Row(j));
        const WORD* o = reinterpret_cast<const WORD*>(from.Row(j));
        const WORD* n = reinterpret_cast<const WORD*>(into.Row(j));
        for (int i = 0; i < w; ++i) {
            if (o[i] == n[i]) {
                d[i] = n[i];
                continue;
            }
            const int m = mask && i < kMaskWidth ? mask[i * 3] : 0;
            const int a = std::clamp(m + 256 - 2 * p, 0, 255) >> 3;
            d[i] = static_cast<WORD>(table[31 - a][n[i]] + table[a][o[i]]);
        }
    }
}

// Two arithmetics, chosen by the processor as the blitters are:
// - plain: one mask value per pixel, t = clamp(m + 255 - 2p, 0, 256), each colour
//   byte n + t * (o - n) / 256 truncated toward zero, the fourth byte of 32-bit
//   pixels kept;
// - MMX: every byte (the fourth included) with the mask byte at its own offset,
//   t saturated to 0..255, n + floor(t * (o - n) / 256). The row is worked in
//   groups of 8 bytes; the bytes after the last whole group get the same
//   arithmetic so that no byte of the row is left out.
void CRuleBlendEffect::_KernelBytes(int bytes, CMemorySurface& mask, CSurfaceBase* target, CSurfaceBase* oldImage,
                                    CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc, const RECT& newSrc,
                                    int progress) {
    const int p = ClampTo255(progress);
    const int w = RectWidth(dst), h = RectHeight(dst);
    const CSurfaceRows to(target, dst, bytes), from(oldImage, oldSrc, bytes), into(newImage, newSrc, bytes);
    const int maskRowBytes = kMaskWidth * bytes;
    // Constructing the info runs the processor detection before the flag is read,
    // so that the first frame of a process already takes the MMX path.
    if (CCpuInfo().HasMMX()) {
        const int rowBytes = w * bytes;
        for (int j = 0; j < h; ++j) {
            const BYTE* m = MaskRow(mask, j);
            BlendBytesSaturated(to.Row(j), from.Row(j), into.Row(j), m, m ? std::min(rowBytes, maskRowBytes) : 0,
                                rowBytes, p);
        }
        return;
    }
    for (int j = 0; j < h; ++j) {
        const BYTE* m = MaskRow(mask, j);
        BYTE* d = to.Row(j);
        const BYTE* o = from.Row(j);
        const BYTE* n = into.Row(j);
        for (int i = 0; i < w; ++i, d += bytes, o += bytes, n += bytes) {
            const int mi = m && i < kMaskWidth ? m[i * bytes] : 0;
            const int t = std::clamp(mi + 255 - 2 * p, 0, 256);
            for (int c = 0; c < 3; ++c) d[c] = static_cast<BYTE>(n[c] + t * (o[c] - n[c]) / 256);
        }
    }
}
