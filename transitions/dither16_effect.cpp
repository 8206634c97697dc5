/*
 * Draws the spiral dither: each Kernel hands CopyOldThenApply its Apply member and pixel size, and
 * each Apply calls DrawSteps, which passes DrawWhere a predicate that holds for pixels whose table
 * step the progress has reached. The table row comes from the source's memory row plus the pixel's
 * row and the column from the pixel's column, so the pattern repeats every 4 pixels both ways.
 */
#include "transitions/dither16_effect.h"

#include "transitions/surface_rows.h"

namespace {

template <int kBytes>
void DrawSteps(CSurfaceBase* destination, CSurfaceBase* source, const RECT& dstRect, const RECT& srcRect, int level) {
    // Level 256 gives step 16 and reaches every entry; level 0 gives 0, below the smallest entry
    // 1; level 40 gives 2, the two left entries of table row 0.
    const int step = ClampProgress(level) >> 4;
    const int phase = srcRect.top;
    DrawWhere<kBytes>(destination, source, dstRect, srcRect,
                      [&](int i, int j) { return step >= Dither16Table[(phase + j) & 3][i & 3]; });
}

}  // namespace

void CDither16Effect::Apply16(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                              int level) {
    DrawSteps<2>(destination, source, dstRect, srcRect, level);
}
void CDither16Effect::Apply24(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                              int level) {
    DrawSteps<3>(destination, source, dstRect, srcRect, level);
}
void CDither16Effect::Apply32(CSurfaceBase* destination, CSurfaceBase* source, RECT dstRect, RECT srcRect, RECT,
                              int level) {
    DrawSteps<4>(destination, source, dstRect, srcRect, level);
}

void CDither16Effect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                               RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    CopyOldThenApply(*this, &CDither16Effect::Apply16, 2, target, oldImage, newImage, dst, oldSrc, newSrc, clip,
                     progress);
}
void CDither16Effect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                               RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    CopyOldThenApply(*this, &CDither16Effect::Apply24, 3, target, oldImage, newImage, dst, oldSrc, newSrc, clip,
                     progress);
}
void CDither16Effect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                               RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    CopyOldThenApply(*this, &CDither16Effect::Apply32, 4, target, oldImage, newImage, dst, oldSrc, newSrc, clip,
                     progress);
}
