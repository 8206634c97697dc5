#include "transitions/streak_effect.h"

#include <algorithm>
#include <cstring>

#include "engine/random.h"
#include "platform/system.h"
#include "transitions/surface_rows.h"

namespace {

// The smear of one row: from position t, a streak of c pixels (a random length
// below the limit u, at least 2) centred on t repeats source pixel t; the next
// streak starts c / 2 further on, so the streaks overlap and cover the row.
template <int kBytes>
void SmearRows(CSurfaceBase* destination, CSurfaceBase* source, const RECT& dstRect, const RECT& srcRect, int level) {
    // Levels above 256 draw as 256 at every depth: the clean picture.
    const int q = level <= 0 ? 1 : std::min(level, 256);
    const unsigned u = static_cast<unsigned>(256 - q);
    const int w = RectWidth(dstRect), h = RectHeight(dstRect);
    const CSurfaceRows to(destination, dstRect, kBytes), from(source, srcRect, kBytes);
    if (u == 0) {
        CopyRows(to, from, h, w * kBytes);
        return;
    }
    CRandom random;
    random.Seed(GetTickCount());
    for (int j = 0; j < h; ++j) {
        BYTE* d = to.Row(j);
        const BYTE* s = from.Row(j);
        for (int t = 0; t < w;) {
            int c = static_cast<int>(random.Next() % u);
            if (c < 2) c = 2;
            const int first = std::max(t - (c >> 1), 0);
            const int end = std::min(t - (c >> 1) + c, w);
            for (int x = first; x < end; ++x) std::memcpy(d + x * kBytes, s + t * kBytes, kBytes);
            t += c >> 1;
        }
    }
}

}  // namespace

void CStreakEffect::Apply15(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    SmearRows<2>(destination, source, dstRect, srcRect, level);
}
void CStreakEffect::Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    SmearRows<2>(destination, source, dstRect, srcRect, level);
}
void CStreakEffect::Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    SmearRows<3>(destination, source, dstRect, srcRect, level);
}
void CStreakEffect::Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                            int level) {
    SmearRows<4>(destination, source, dstRect, srcRect, level);
}

void CStreakEffect::Kernel15(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CStreakEffect::Apply15, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
void CStreakEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CStreakEffect::Apply16, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
void CStreakEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CStreakEffect::Apply24, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
void CStreakEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                             RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    SwitchAtHalfway(*this, &CStreakEffect::Apply32, target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
}
