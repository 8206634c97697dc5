/*
 * Drives the ragged wipe whose new picture grows from the left. Each kernel passes its pixel size
 * to _Draw, which turns the progress into one byte front shared by all rows and lets the row table
 * draw the new picture before each row's front and the old one after it.
 */
#include "transitions/ragged_wipe_right_effect.h"

void CRaggedWipeRightEffect::_Draw(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage,
                                   const RECT& dst, const RECT& oldSrc, const RECT& newSrc, int progress,
                                   int bytesPerPixel) {
    // The row width in bytes.
    const long long width = static_cast<long long>(dst.right - dst.left) * bytesPerPixel;
    // The front runs from 0 to the width plus the margin as the clamped progress goes from 0 to
    // 256, so delayed rows can still finish. For example, 640 pixels at 4 bytes at progress 128
    // gives (2560 + 800) * 128 >> 8 = 1680 bytes.
    const long long threshold = (width + CRaggedRowOffsets::Margin(bytesPerPixel)) * ClampProgress(progress) >> 8;
    m_RowOffsets.Draw(target, newImage, newSrc, oldImage, oldSrc, dst, threshold, bytesPerPixel);
}

void CRaggedWipeRightEffect::Kernel16(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                      RECT oldSrc, RECT newSrc, RECT, int progress) {
    _Draw(target, oldImage, newImage, dst, oldSrc, newSrc, progress, 2);
}

void CRaggedWipeRightEffect::Kernel24(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                      RECT oldSrc, RECT newSrc, RECT, int progress) {
    _Draw(target, oldImage, newImage, dst, oldSrc, newSrc, progress, 3);
}

void CRaggedWipeRightEffect::Kernel32(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                                      RECT oldSrc, RECT newSrc, RECT, int progress) {
    _Draw(target, oldImage, newImage, dst, oldSrc, newSrc, progress, 4);
}
