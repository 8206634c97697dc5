/*
 * Builds the per-row delay table and draws the ragged rows from it. Draw takes each target row's
 * delay by its memory row (dst.top + j), subtracts it from the shared threshold, turns what is
 * left into a pixel count with LeadingPixels, and splits the row there between lead and rest.
 */
#include "transitions/ragged_wipe.h"

#include <cstddef>
#include <cstring>

#include "engine/random.h"
#include "platform/system.h"

CRaggedRowOffsets::CRaggedRowOffsets() { Fill(GetTickCount()); }

void CRaggedRowOffsets::Fill(std::uint32_t seed) {
    CRandom random;
    random.Seed(seed);
    for (auto& offset : m_RowOffsets) offset = static_cast<std::uint16_t>(random.Next() % kMaxOffset);
}

int CRaggedRowOffsets::LeadingPixels(long long front, int bytesPerPixel, int width) {
    if (front <= 0) return 0;
    // This rounds up: a front of 7 at 3 bytes per pixel gives (7 + 2) / 3 = 3, the pixels at
    // offsets 0, 3 and 6.
    const long long pixels = (front + bytesPerPixel - 1) / bytesPerPixel;
    return pixels < width ? static_cast<int>(pixels) : width;
}

void CRaggedRowOffsets::Draw(CSurfaceBase* target, CSurfaceBase* lead, const RECT& leadSrc, CSurfaceBase* rest,
                             const RECT& restSrc, const RECT& dst, long long threshold, int bytesPerPixel) const {
    const int w = dst.right - dst.left;
    const int h = dst.bottom - dst.top;
    const std::ptrdiff_t b = bytesPerPixel;
    const std::ptrdiff_t tp = target->GetPitch(), lp = lead->GetPitch(), rp = rest->GetPitch();
    BYTE* t = target->GetPixels() + dst.top * tp + dst.left * b;
    const BYTE* l = lead->GetPixels() + leadSrc.top * lp + leadSrc.left * b;
    const BYTE* r = rest->GetPixels() + restSrc.top * rp + restSrc.left * b;
    for (int j = 0; j < h; ++j, t += tp, l += lp, r += rp) {
        const int k = LeadingPixels(threshold - At(dst.top + j), bytesPerPixel, w);
        std::memmove(t, l, static_cast<std::size_t>(k * b));
        // The rest is read at the same offset k in its own row, so the two sources stay aligned
        // pixel for pixel.
        std::memmove(t + k * b, r + k * b, static_cast<std::size_t>((w - k) * b));
    }
}
