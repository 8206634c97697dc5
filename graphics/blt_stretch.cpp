/*
 * Point-sampled scaling workers for CBltStretch and CBltStretchAlpha. SampleOffsets builds, for
 * each axis, the source offset that every destination pixel takes. ForEachSample walks a CBltJob's
 * destination rectangle with those tables and hands each pixel to a per-mode lambda. The workers
 * sit in two tables, one row per source kind (opaque, colour key, alpha plane) and four entries
 * per row for the pixel formats. Blt passes its table to _Blt, which clips, locks and picks the
 * worker; Blend3 passes kNoBlend3Workers.
 */
#include "graphics/blt_stretch.h"

#include <cstring>

using namespace blt;

namespace {

// Calls pixel(d, s, p) for every destination pixel with the sampled source pixel
// and its first alpha-plane byte (null without a plane).
template <int bytes, class PixelFn>
void ForEachSample(const CBltJob& j, PixelFn pixel) {
    // Both tables are built once per job, so the inner loop only indexes. A source row that an
    // upscale repeats is read again through its offset each time.
    const std::vector<int> cols = CBltStretch::SampleOffsets(j.srcW, j.dstW);
    const std::vector<int> rows = CBltStretch::SampleOffsets(j.srcH, j.dstH);
    for (int y = 0; y < j.dstH; ++y) {
        // The cast keeps the byte offset in pointer-width arithmetic rather than int.
        BYTE* d = j.dst.Row(j.dstY + y) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
        const int sy = j.srcY + rows[static_cast<std::size_t>(y)];
        const BYTE* s = j.src.Row(sy) + static_cast<std::ptrdiff_t>(j.srcX) * bytes;
        // Without an alpha plane p stays null. Opaque and keyed workers ignore it, but plane
        // workers dereference it unchecked, so they need a source that has a plane.
        const BYTE* p = j.src.plane ? j.src.PlaneRow(sy) + static_cast<std::ptrdiff_t>(j.srcX) * j.src.planeBytes
                                    : nullptr;
        for (int x = 0; x < j.dstW; ++x) {
            const int sx = cols[static_cast<std::size_t>(x)];
            // Only the first plane byte of each sampled pixel is passed; planeBytes is the plane's
            // step per pixel.
            pixel(d + bytes * x, s + bytes * sx, p ? p + j.src.planeBytes * sx : nullptr);
        }
    }
}

// ---- CBltStretch ----

template <int bytes>
void StretchOpaque(const CBltJob& j) {
    // Whole pixels are copied, including a 32-bit pixel's fourth byte.
    ForEachSample<bytes>(j, [](BYTE* d, const BYTE* s, const BYTE*) { std::memcpy(d, s, bytes); });
}

void StretchKey16(const CBltJob& j) {
    // Key16 and IsKey16 take the bit depth from the job, so one worker serves both 16-bit formats.
    const WORD key = Key16(j.key, j.bpp);
    const int bpp = j.bpp;
    ForEachSample<2>(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        WORD v = Load16(s);
        // A source pixel that matches the key leaves the destination pixel unchanged.
        if (!IsKey16(v, key, bpp)) Store16(d, v);
    });
}

template <int bytes>
void StretchKeyBytes(const CBltJob& j) {
    ForEachSample<bytes>(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        // Matching pixels are skipped; all other pixels are copied whole.
        if (!IsKeyBytes(s, j.key)) std::memcpy(d, s, bytes);
    });
}

void StretchPlane16(const CBltJob& j) {
    const auto table = LevelTable(j.bpp);
    ForEachSample<2>(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
        int o = *p;
        // A plane byte of 0 leaves the destination as it is, and 255 copies the source without the
        // blend table.
        if (o == 0) return;
        WORD v = Load16(s);
        Store16(d, o == 255 ? v : Blend16(table, v, Load16(d), o));
    });
}

// Colour bytes blended with the pixel's plane byte and lifted from 254 to 255;
// the fourth byte of 32-bit pixels is kept.
template <int bytes>
void StretchPlaneBytes(const CBltJob& j) {
    // Unlike StretchPlane16, plane bytes of 0 and 255 have no early exit; every pixel goes through
    // Blend8Lifted.
    ForEachSample<bytes>(j, [](BYTE* d, const BYTE* s, const BYTE* p) {
        for (int b = 0; b < 3; ++b) d[b] = Blend8Lifted(s[b], d[b], *p);
    });
}

// The two 16-bit entries share one worker because the bit depth is read from the job.
constexpr BltWorkerTable kStretchWorkers = {
    {StretchOpaque<2>, StretchOpaque<2>, StretchOpaque<3>, StretchOpaque<4>},
    {StretchKey16, StretchKey16, StretchKeyBytes<3>, StretchKeyBytes<4>},
    {StretchPlane16, StretchPlane16, StretchPlaneBytes<3>, StretchPlaneBytes<4>},
};

// ---- CBltStretchAlpha ----

// A 16-bit pixel at opacity e (255 copies).
inline WORD Over16(const WORD (*table)[65536], WORD s, WORD d, int e) { return e == 255 ? s : Blend16(table, s, d, e); }

template <int bytes>
inline void OverBytes(BYTE* d, const BYTE* s, int e) {
    for (int b = 0; b < 3; ++b) d[b] = Blend8Lifted(s[b], d[b], e);
}

void StretchAlphaOpaque16(const CBltJob& j) {
    // A zero weight returns before any row is touched.
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    const auto table = LevelTable(j.bpp);
    ForEachSample<2>(j, [&](BYTE* d, const BYTE* s, const BYTE*) { Store16(d, Over16(table, Load16(s), Load16(d), a)); });
}

template <int bytes>
void StretchAlphaOpaqueBytes(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    ForEachSample<bytes>(j, [&](BYTE* d, const BYTE* s, const BYTE*) { OverBytes<bytes>(d, s, a); });
}

void StretchAlphaKey16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    const auto table = LevelTable(j.bpp);
    const WORD key = Key16(j.key, j.bpp);
    const int bpp = j.bpp;
    ForEachSample<2>(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        WORD v = Load16(s);
        if (!IsKey16(v, key, bpp)) Store16(d, Over16(table, v, Load16(d), a));
    });
}

template <int bytes>
void StretchAlphaKeyBytes(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    ForEachSample<bytes>(j, [&](BYTE* d, const BYTE* s, const BYTE*) {
        if (!IsKeyBytes(s, j.key)) OverBytes<bytes>(d, s, a);
    });
}

void StretchAlphaPlane16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    const auto table = LevelTable(j.bpp);
    ForEachSample<2>(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
        // Plane byte and opacity combine by subtraction, not by product. For example, p = 200 and
        // a = 128 give e = 73, while p = 100 and a = 128 give -27, so that pixel is skipped. Only
        // p = 255 with a = 255 gives 255, a straight copy.
        int e = *p + a - 255;
        if (e > 0) Store16(d, Over16(table, Load16(s), Load16(d), e));
    });
}

template <int bytes>
void StretchAlphaPlaneBytes(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    ForEachSample<bytes>(j, [&](BYTE* d, const BYTE* s, const BYTE* p) {
        // The same subtraction as the 16-bit plane worker; e must be above 0 for the pixel to be
        // drawn.
        int e = *p + a - 255;
        if (e > 0) OverBytes<bytes>(d, s, e);
    });
}

// Same layout as kStretchWorkers: source kind first, then pixel format.
constexpr BltWorkerTable kStretchAlphaWorkers = {
    {StretchAlphaOpaque16, StretchAlphaOpaque16, StretchAlphaOpaqueBytes<3>, StretchAlphaOpaqueBytes<4>},
    {StretchAlphaKey16, StretchAlphaKey16, StretchAlphaKeyBytes<3>, StretchAlphaKeyBytes<4>},
    {StretchAlphaPlane16, StretchAlphaPlane16, StretchAlphaPlaneBytes<3>, StretchAlphaPlaneBytes<4>},
};

}  // namespace

float CBltStretch::Ratio(int srcSize, int dstSize) {
    // A destination of 0 or 1 pixel has no step, so its one pixel samples source offset 0.
    if (dstSize <= 1) return 0.0f;
    // Dividing by dstSize - 1 puts the first and last destination pixels on the first and last
    // source pixels. For example, src 5 and dst 9 give 4 / 8 = 0.5, so the offsets are
    // 0,0,1,1,2,2,3,3,4.
    return static_cast<float>(static_cast<double>(srcSize - 1) / static_cast<double>(dstSize - 1));
}

std::vector<int> CBltStretch::SampleOffsets(int srcSize, int dstSize) {
    // A negative dstSize gives an empty vector, and the loop does not run.
    std::vector<int> offsets(static_cast<std::size_t>(dstSize > 0 ? dstSize : 0));
    const double ratio = Ratio(srcSize, dstSize);
    for (int i = 0; i < dstSize; ++i) {
        // A float ratio times an integer is exact in a double, so this is the
        // truncation of the exact product.
        int v = static_cast<int>(static_cast<double>(i) * ratio);
        offsets[static_cast<std::size_t>(i)] = v < 0 ? 0 : (v >= srcSize ? srcSize - 1 : v);
    }
    return offsets;
}

void CBltStretch::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity) {
    // opacity is passed on, but no worker in kStretchWorkers reads it.
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kStretchWorkers, false);
}

void CBltStretch::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                         RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}

void CBltStretchAlpha::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip,
                           int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kStretchAlphaWorkers, false);
}

void CBltStretchAlpha::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect,
                              RECT firstRect, RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}
