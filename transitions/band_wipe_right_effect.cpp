#include "transitions/band_wipe_right_effect.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Within a band the key c + (c >> 3) of its column c = 0..31 rises strictly, so
// the band's new columns are a prefix: the count of keys below limit. Keys run
// 9q .. 9q + 7 for c = 8q .. 8q + 7.
int NewColumnsInBand(int limit) {
    if (limit <= 0) return 0;
    const int n = 8 * (limit / 9) + std::min(limit % 9, 8);
    return std::min(n, 32);
}

template <int Bytes>
void Wipe(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst, const RECT& oldSrc,
          const RECT& newSrc, int progress) {
    const int w = dst.right - dst.left;
    const int h = dst.bottom - dst.top;
    const int threshold = CBandWipeRightEffect::Threshold(w, progress);
    const std::ptrdiff_t tp = target->GetPitch(), op = oldImage->GetPitch(), np = newImage->GetPitch();
    BYTE* t = target->GetPixels() + dst.top * tp + static_cast<std::ptrdiff_t>(dst.left) * Bytes;
    const BYTE* o = oldImage->GetPixels() + oldSrc.top * op + static_cast<std::ptrdiff_t>(oldSrc.left) * Bytes;
    const BYTE* n = newImage->GetPixels() + newSrc.top * np + static_cast<std::ptrdiff_t>(newSrc.left) * Bytes;
    for (int j = 0; j < h; ++j, t += tp, o += op, n += np) {
        // Band k starts at column 32k, its keys 4k above those of band 0.
        for (int x = 0; x < w; x += 32) {
            const int len = std::min(32, w - x);
            const int fresh = std::min(len, NewColumnsInBand(threshold - (x >> 3)));
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(x) * Bytes;
            std::memmove(t + at, n + at, static_cast<std::size_t>(fresh) * Bytes);
            std::memmove(t + at + fresh * Bytes, o + at + fresh * Bytes, static_cast<std::size_t>(len - fresh) * Bytes);
        }
    }
}

}  // namespace

void CBandWipeRightEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Wipe<2>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CBandWipeRightEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Wipe<3>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}

void CBandWipeRightEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                    RECT oldSrc, RECT newSrc, RECT, int progress) {
    Wipe<4>(target, oldImage, newImage, dst, oldSrc, newSrc, progress);
}
