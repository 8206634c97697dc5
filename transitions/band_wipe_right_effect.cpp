#include "transitions/band_wipe_right_effect.h"

#include <cstddef>
#include <cstring>

namespace {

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
        for (int x = 0; x < w; ++x) {
            const BYTE* from = CBandWipeRightEffect::IsNew(x, threshold) ? n : o;
            std::memcpy(t + x * Bytes, from + x * Bytes, Bytes);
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
