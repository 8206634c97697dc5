// Row access for the effect kernels: a rectangle of a locked surface, already
// in memory row order, seen as rows of pixel bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/surface_base.h"
#include "platform/wintypes.h"

class CSurfaceRows {
public:
    // rect's top-left corner on surface (locked), pixels of `bytes` bytes.
    CSurfaceRows(CSurfaceBase* surface, const RECT& rect, int bytes)
        : m_Origin(surface->GetPixels() + static_cast<std::ptrdiff_t>(rect.top) * surface->GetPitch() +
                   static_cast<std::ptrdiff_t>(rect.left) * bytes),
          m_Pitch(surface->GetPitch()) {}

    // Row j of the rectangle, at its left edge.
    BYTE* Row(int j) const { return m_Origin + static_cast<std::ptrdiff_t>(j) * m_Pitch; }

private:
    BYTE* m_Origin;
    int m_Pitch;
};

// The size of a rectangle.
inline int RectWidth(const RECT& r) { return r.right - r.left; }
inline int RectHeight(const RECT& r) { return r.bottom - r.top; }

// Copies h rows of rowBytes bytes each.
inline void CopyRows(const CSurfaceRows& to, const CSurfaceRows& from, int h, int rowBytes) {
    for (int j = 0; j < h; ++j) std::memcpy(to.Row(j), from.Row(j), static_cast<std::size_t>(rowBytes));
}

// The halfway switch of the effects that degrade a picture and restore it: below
// progress 128 apply draws the old picture at level 256 - 2p, from 128 on the
// new picture at 2p - 256 (256: undisturbed, lower: more degraded). The progress
// is first held to -1024..1024, where every level the kernels can use is
// reached, so that 2p cannot overflow.
template <class Effect>
void SwitchAtHalfway(Effect& effect, void (Effect::*apply)(CSurfaceBase*, CSurfaceBase*, RECT, RECT, RECT, int),
                     CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                     const RECT& oldSrc, const RECT& newSrc, const RECT& clip, int progress) {
    const int p = progress < -1024 ? -1024 : progress > 1024 ? 1024 : progress;
    if (p >= 128)
        (effect.*apply)(target, newImage, dst, newSrc, clip, 2 * p - 256);
    else
        (effect.*apply)(target, oldImage, dst, oldSrc, clip, 256 - 2 * p);
}

// The first step of the dissolves: the old picture copied into dst whole, for
// apply to draw the new one over it.
template <class Effect>
void CopyOldThenApply(Effect& effect, void (Effect::*apply)(CSurfaceBase*, CSurfaceBase*, RECT, RECT, RECT, int),
                      int bytes, CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                      const RECT& oldSrc, const RECT& newSrc, const RECT& clip, int progress) {
    CopyRows(CSurfaceRows(target, dst, bytes), CSurfaceRows(oldImage, oldSrc, bytes), RectHeight(dst),
             RectWidth(dst) * bytes);
    (effect.*apply)(target, newImage, dst, newSrc, clip, progress);
}

// Writes the pixels of source's srcRect into destination's dstRect (one size,
// memory rows) where take(i, j) is true for column i, row j of the rectangle.
template <int kBytes, class Take>
void DrawWhere(CSurfaceBase* destination, CSurfaceBase* source, const RECT& dstRect, const RECT& srcRect, Take take) {
    const int w = RectWidth(dstRect), h = RectHeight(dstRect);
    const CSurfaceRows to(destination, dstRect, kBytes), from(source, srcRect, kBytes);
    for (int j = 0; j < h; ++j) {
        BYTE* d = to.Row(j);
        const BYTE* s = from.Row(j);
        for (int i = 0; i < w; ++i)
            if (take(i, j)) std::memcpy(d + i * kBytes, s + i * kBytes, kBytes);
    }
}

// The row wipes: every row of dst is the first `split` bytes of one picture and
// the rest of the other. rule(r, rowBytes) gives, for absolute memory row r,
// whether the new picture comes first and the split in bytes (0..rowBytes).
template <class Rule>
void SplitRows(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
               const RECT& oldSrc, const RECT& newSrc, int bytes, Rule rule) {
    const int rowBytes = RectWidth(dst) * bytes, h = RectHeight(dst);
    const CSurfaceRows to(target, dst, bytes), from(oldImage, oldSrc, bytes), into(newImage, newSrc, bytes);
    for (int j = 0; j < h; ++j) {
        const auto [newFirst, split] = rule(dst.top + j, rowBytes);
        const BYTE* first = newFirst ? into.Row(j) : from.Row(j);
        const BYTE* second = newFirst ? from.Row(j) : into.Row(j);
        BYTE* d = to.Row(j);
        std::memcpy(d, first, static_cast<std::size_t>(split));
        std::memcpy(d + split, second + split, static_cast<std::size_t>(rowBytes - split));
    }
}

// How a row of a wipe is split.
struct CRowSplit {
    bool newFirst;  // the new picture's bytes come first
    int split;      // bytes from the first picture
};

// Wipes in which alternate groups of rows take the new picture from opposite
// sides: n = rowBytes * p / 256 bytes of it, first in the rows whose memory row
// number has groupBit set, last in the others.
inline void SplitAlternateRows(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                               const RECT& oldSrc, const RECT& newSrc, int bytes, int progress, int groupBit) {
    const int p = ClampProgress(progress);
    SplitRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes, [p, groupBit](int r, int rowBytes) {
        const int n = static_cast<int>((static_cast<long long>(rowBytes) * p) >> 8);
        return (r & groupBit) != 0 ? CRowSplit{true, n} : CRowSplit{false, rowBytes - n};
    });
}

// Four-phase split wipes: the phase of a row is (r >> groupShift) & 3. len grows
// from 0 to the row's bytes over the first half of the progress, rest over the
// second half. Phase 0: len new bytes first; 1: rest new bytes last; 2: len new
// bytes last; 3: rest new bytes first, 2 bytes behind all the way, so that the
// last 2 bytes of a phase-3 row are still old at the end (the transition's
// closing copy of the new picture covers them).
inline void SplitFourPhaseRows(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                               const RECT& oldSrc, const RECT& newSrc, int bytes, int progress, int groupShift) {
    const int p = ClampProgress(progress);
    SplitRows(target, oldImage, newImage, dst, oldSrc, newSrc, bytes, [p, groupShift](int r, int rowBytes) {
        const long long b = rowBytes;
        const int len = p <= 128 ? static_cast<int>((b * p) >> 7) : rowBytes;
        const int rest = p <= 128 ? 0 : static_cast<int>(((p - 128) * b) >> 7);
        switch ((r >> groupShift) & 3) {
            case 0:
                return CRowSplit{true, len};
            case 1:
                return CRowSplit{false, rowBytes - rest};
            case 2:
                return CRowSplit{false, rowBytes - len};
            default:
                return CRowSplit{true, std::max(rest - 2, 0)};
        }
    });
}

// The row effects: every row of dst is copied whole from the new picture where
// takeNew(r) holds for its absolute memory row r, else from the old one.
template <class TakeNew>
void ChooseRows(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                const RECT& oldSrc, const RECT& newSrc, int bytes, TakeNew takeNew) {
    const int rowBytes = RectWidth(dst) * bytes, h = RectHeight(dst);
    const CSurfaceRows to(target, dst, bytes), from(oldImage, oldSrc, bytes), into(newImage, newSrc, bytes);
    for (int j = 0; j < h; ++j)
        std::memcpy(to.Row(j), takeNew(dst.top + j) ? into.Row(j) : from.Row(j), static_cast<std::size_t>(rowBytes));
}

// The column effects: every pixel of dst comes from the new picture where
// takeNew(c) holds for its column c counted from dst's left edge.
template <int kBytes, class TakeNew>
void ChooseColumns(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                   const RECT& oldSrc, const RECT& newSrc, TakeNew takeNew) {
    const int w = RectWidth(dst), h = RectHeight(dst);
    const CSurfaceRows to(target, dst, kBytes), from(oldImage, oldSrc, kBytes), into(newImage, newSrc, kBytes);
    for (int j = 0; j < h; ++j) {
        BYTE* d = to.Row(j);
        const BYTE* o = from.Row(j);
        const BYTE* n = into.Row(j);
        for (int c = 0; c < w; ++c) std::memcpy(d + c * kBytes, (takeNew(c) ? n : o) + c * kBytes, kBytes);
    }
}

// The band key of a row or column number: its place in its 32-line band plus
// one step every 8 lines, so that each band starts a little after the last.
constexpr int BandKey(int x) { return (x & 31) + (x >> 3); }
