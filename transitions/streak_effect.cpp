#include "transitions/streak_effect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/random.h"
#include "platform/system.h"
#include "transitions/surface_rows.h"

namespace {

// x % d for a fixed divisor d (1..2^32 - 1) without a division per number: the
// remainder is the high word of (the fraction x / d, in 64 bits) times d, exact
// for every 32-bit x.
class CFastRemainder {
public:
    explicit CFastRemainder(std::uint32_t d) : m_Divisor(d), m_Inverse(~std::uint64_t{0} / d + 1) {}
    std::uint32_t operator()(std::uint32_t x) const {
        const std::uint64_t fraction = m_Inverse * x;
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(fraction) * m_Divisor) >> 64);
    }

private:
    std::uint64_t m_Divisor;
    std::uint64_t m_Inverse;
};

// Writes source pixel `from` into pixels first .. end - 1 of the row.
template <int kBytes>
inline void Spread(BYTE* d, const BYTE* s, int from, int first, int end) {
    if constexpr (kBytes == 3) {
        const BYTE* p = s + static_cast<std::ptrdiff_t>(from) * 3;
        const BYTE b0 = p[0], b1 = p[1], b2 = p[2];
        for (int x = first; x < end; ++x) {
            BYTE* q = d + static_cast<std::ptrdiff_t>(x) * 3;
            q[0] = b0;
            q[1] = b1;
            q[2] = b2;
        }
    } else {
        using Word = std::conditional_t<kBytes == 2, std::uint16_t, std::uint32_t>;
        Word v;
        std::memcpy(&v, s + static_cast<std::ptrdiff_t>(from) * kBytes, kBytes);
        for (int x = first; x < end; ++x) std::memcpy(d + static_cast<std::ptrdiff_t>(x) * kBytes, &v, kBytes);
    }
}

// The smear of one row: from position t, a streak of c pixels (a random length
// below the limit u, at least 2) centred on t repeats source pixel t; the next
// streak starts c / 2 further on, so the streaks overlap and cover the row, a
// later streak drawing over an earlier one.
//
// The lengths of a row are drawn first, in the same order, and the streaks are
// then drawn from the last to the first, each only where no later one lies:
// every streak's area meets the next one's, so what the later streaks cover is
// always one run from some position L to the row's end, and each pixel is
// written once with the value the forward drawing leaves. Rows longer than the
// stack's list of lengths are drawn forward.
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
    const CFastRemainder remainder(u);
    auto length = [&](std::uint32_t number) {
        const int c = static_cast<int>(remainder(number));
        return c < 2 ? 2 : c;
    };
    CRandom random;
    random.Seed(GetTickCount());
    constexpr int kMaxStreaks = 4096;  // at least one pixel per streak: rows up to this width
    BYTE lengths[kMaxStreaks];
    for (int j = 0; j < h; ++j) {
        BYTE* d = to.Row(j);
        const BYTE* s = from.Row(j);
        if (w > kMaxStreaks) {
            for (int t = 0; t < w;) {
                const int c = length(random.Next());
                const int start = t - (c >> 1);
                Spread<kBytes>(d, s, t, std::max(start, 0), std::min(start + c, w));
                t += c >> 1;
            }
            continue;
        }
        int count = 0, t = 0;
        while (t < w) {
            const int c = length(random.Next());  // below u <= 255
            lengths[count++] = static_cast<BYTE>(c);
            t += c >> 1;
        }
        int covered = w;  // later streaks cover covered .. w - 1
        while (count > 0) {
            const int c = lengths[--count];
            t -= c >> 1;
            const int start = std::max(t - (c >> 1), 0);
            const int end = std::min(t - (c >> 1) + c, covered);
            if (start < end) Spread<kBytes>(d, s, t, start, end);
            covered = std::min(covered, start);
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
