#include "transitions/noise_dissolve_effect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/random.h"
#include "platform/system.h"
#include "transitions/surface_rows.h"

namespace {

// One pixel as a word of its own size; 24-bit pixels are handled byte by byte.
template <int kBytes>
struct CPixelWord;
template <>
struct CPixelWord<2> {
    using Type = std::uint16_t;
};
template <>
struct CPixelWord<4> {
    using Type = std::uint32_t;
};

// One number per pixel (none at level 0), drawn in row order: the pixel is
// drawn when its low byte r gives level - r >= 0. The numbers of a run of
// pixels are drawn first, then the run is written without a branch per pixel
// (a pixel that is not drawn is written back as it was), so the draws and the
// frame are those of a test per pixel.
template <int kBytes>
void Sprinkle(CSurfaceBase* destination, CSurfaceBase* source, const RECT& dstRect, const RECT& srcRect, int level) {
    const int p = level < 0 ? 0 : level >= 256 ? 255 : level;
    if (p == 0) return;
    CRandom random;
    random.Seed(GetTickCount());
    const int w = RectWidth(dstRect), h = RectHeight(dstRect);
    const CSurfaceRows to(destination, dstRect, kBytes), from(source, srcRect, kBytes);
    constexpr int kRun = 256;
    BYTE low[kRun];
    for (int j = 0; j < h; ++j) {
        BYTE* d = to.Row(j);
        const BYTE* s = from.Row(j);
        for (int i0 = 0; i0 < w; i0 += kRun) {
            const int n = std::min(kRun, w - i0);
            for (int k = 0; k < n; ++k) low[k] = static_cast<BYTE>(random.Next());
            BYTE* dr = d + static_cast<std::ptrdiff_t>(i0) * kBytes;
            const BYTE* sr = s + static_cast<std::ptrdiff_t>(i0) * kBytes;
            if constexpr (kBytes == 3) {
                for (int k = 0; k < n; ++k) {
                    const BYTE m = static_cast<BYTE>(0u - static_cast<unsigned>(low[k] <= p));
                    for (int c = 0; c < 3; ++c)
                        dr[k * 3 + c] = static_cast<BYTE>((dr[k * 3 + c] & ~m) | (sr[k * 3 + c] & m));
                }
            } else {
                using Word = typename CPixelWord<kBytes>::Type;
                for (int k = 0; k < n; ++k) {
                    const Word m = static_cast<Word>(0u - static_cast<unsigned>(low[k] <= p));
                    Word dv, sv;
                    std::memcpy(&dv, dr + k * kBytes, kBytes);
                    std::memcpy(&sv, sr + k * kBytes, kBytes);
                    dv = static_cast<Word>((dv & ~m) | (sv & m));
                    std::memcpy(dr + k * kBytes, &dv, kBytes);
                }
            }
        }
    }
}

}  // namespace

void CNoiseDissolveEffect::Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                                   int level) {
    Sprinkle<2>(destination, source, dstRect, srcRect, level);
}
void CNoiseDissolveEffect::Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                                   int level) {
    Sprinkle<3>(destination, source, dstRect, srcRect, level);
}
void CNoiseDissolveEffect::Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                                   int level) {
    Sprinkle<4>(destination, source, dstRect, srcRect, level);
}

void CNoiseDissolveEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    CopyOldThenApply(*this, &CNoiseDissolveEffect::Apply16, 2, target, oldImage, newImage, dst, oldSrc, newSrc, clip,
                     progress);
}
void CNoiseDissolveEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    CopyOldThenApply(*this, &CNoiseDissolveEffect::Apply24, 3, target, oldImage, newImage, dst, oldSrc, newSrc, clip,
                     progress);
}
void CNoiseDissolveEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    CopyOldThenApply(*this, &CNoiseDissolveEffect::Apply32, 4, target, oldImage, newImage, dst, oldSrc, newSrc, clip,
                     progress);
}
