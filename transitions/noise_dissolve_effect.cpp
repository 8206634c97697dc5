#include "transitions/noise_dissolve_effect.h"

#include "engine/random.h"
#include "platform/system.h"
#include "transitions/surface_rows.h"

namespace {

// One number per pixel (none at level 0): the pixel is drawn when its low byte
// r gives level - r >= 0.
template <int kBytes>
void Sprinkle(CSurfaceBase* destination, CSurfaceBase* source, const RECT& dstRect, const RECT& srcRect, int level) {
    const int p = level < 0 ? 0 : level >= 256 ? 255 : level;
    if (p == 0) return;
    CRandom random;
    random.Seed(GetTickCount());
    DrawWhere<kBytes>(destination, source, dstRect, srcRect,
                      [&](int, int) { return p - static_cast<int>(random.Next() & 0xFF) >= 0; });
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
