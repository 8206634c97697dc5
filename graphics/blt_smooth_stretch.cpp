#include "graphics/blt_smooth_stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/blt_stretch.h"
#include "graphics/cpu_info.h"

using namespace blt;

namespace {

// Channels of a pixel format, in the order blue, green, red.
struct CFormat555 {
    static constexpr int kBytes = 2;
    static void Unpack(const BYTE* p, int c[3]) {
        WORD v = Load16(p);
        c[0] = v & 31;
        c[1] = (v >> 5) & 31;
        c[2] = (v >> 10) & 31;
    }
    static WORD Pack(const int c[3]) { return static_cast<WORD>(c[0] | (c[1] << 5) | (c[2] << 10)); }
};

struct CFormat565 {
    static constexpr int kBytes = 2;
    static void Unpack(const BYTE* p, int c[3]) {
        WORD v = Load16(p);
        c[0] = v & 31;
        c[1] = (v >> 5) & 63;
        c[2] = v >> 11;
    }
    static WORD Pack(const int c[3]) { return static_cast<WORD>(c[0] | (c[1] << 5) | (c[2] << 11)); }
};

template <int bytes>
struct CFormatBytes {
    static constexpr int kBytes = bytes;
    static void Unpack(const BYTE* p, int c[3]) {
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[2];
    }
};

// Is the source pixel the colour key, in the format's own terms.
struct CKeyTest {
    int bpp;
    WORD key16;
    COLORREF key;
    bool operator()(const BYTE* p) const {
        return bpp == 15 || bpp == 16 ? IsKey16(Load16(p), key16, bpp) : IsKeyBytes(p, key);
    }
};

// The sampling position along one axis: the pixel at or before it and the
// fraction towards the next, rounded to a float.
struct CSample {
    int base;
    float fraction;
};

std::vector<CSample> Samples(int srcSize, int dstSize) {
    std::vector<CSample> samples(static_cast<std::size_t>(dstSize));
    const double ratio = CBltStretch::Ratio(srcSize, dstSize);
    for (int i = 0; i < dstSize; ++i) {
        double pos = static_cast<double>(i) * ratio;
        int base = static_cast<int>(pos);
        samples[static_cast<std::size_t>(i)] = CSample{base, static_cast<float>(pos - base)};
    }
    return samples;
}

template <class T>
inline int Filter(int p00, int p01, int p10, int p11, T fx, T fy) {
    T top = static_cast<T>(p00) + static_cast<T>(p01 - p00) * fx;
    T bottom = static_cast<T>(p10) + static_cast<T>(p11 - p10) * fx;
    return static_cast<int>(top + (bottom - top) * fy);
}

// Calls write(d, c, o, edge) for every destination position that is not
// skipped: c the filtered channels, o the filtered plane byte (kind 3), edge the
// source pixel used unfiltered at the right and bottom edges (else null).
// Keyed loops skip a position when the key is any of the pixels it reads.
template <class F, class T, bool keyed, class WriteFn>
void SmoothLoop(const CBltJob& j, WriteFn write) {
    constexpr int bytes = F::kBytes;
    const std::vector<CSample> cols = Samples(j.srcW, j.dstW);
    const std::vector<CSample> rows = Samples(j.srcH, j.dstH);
    const CKeyTest isKey{j.bpp, Key16(j.key, j.bpp), j.key};
    const bool plane = j.src.plane != nullptr;
    const int pb = j.src.planeBytes;
    auto pixelAt = [&](int x, int y) {
        return j.src.Row(j.srcY + y) + static_cast<std::ptrdiff_t>(j.srcX + x) * bytes;
    };
    auto planeAt = [&](int x, int y) -> int {
        return j.src.PlaneRow(j.srcY + y)[static_cast<std::ptrdiff_t>(j.srcX + x) * pb];
    };
    for (int y = 0; y < j.dstH; ++y) {
        BYTE* drow = j.dst.Row(j.dstY + y) + static_cast<std::ptrdiff_t>(j.dstX) * bytes;
        const CSample sy = rows[static_cast<std::size_t>(y)];
        // Positions are kept inside the source rectangle whatever the rounding.
        const int y0 = std::clamp(sy.base, 0, j.srcH - 1);
        const bool bottomEdge = sy.base + 1 >= j.srcH;
        const T fy = sy.fraction;
        for (int x = 0; x < j.dstW; ++x) {
            const CSample sx = cols[static_cast<std::size_t>(x)];
            const int x0 = std::clamp(sx.base, 0, j.srcW - 1);
            int c[3];
            int o = 0;
            const BYTE* edge = nullptr;
            if (sx.base + 1 >= j.srcW)
                edge = pixelAt(j.srcW - 1, y0);
            else if (bottomEdge)
                edge = pixelAt(x0, j.srcH - 1);
            if (edge) {
                if (keyed && isKey(edge)) continue;
                F::Unpack(edge, c);
                if (plane) o = sx.base + 1 >= j.srcW ? planeAt(j.srcW - 1, y0) : planeAt(x0, j.srcH - 1);
            } else {
                const BYTE* p00 = pixelAt(x0, y0);
                const BYTE* p01 = p00 + bytes;
                const BYTE* p10 = pixelAt(x0, y0 + 1);
                const BYTE* p11 = p10 + bytes;
                if (keyed && (isKey(p00) || isKey(p01) || isKey(p10) || isKey(p11))) continue;
                int c00[3], c01[3], c10[3], c11[3];
                F::Unpack(p00, c00);
                F::Unpack(p01, c01);
                F::Unpack(p10, c10);
                F::Unpack(p11, c11);
                const T fx = sx.fraction;
                for (int k = 0; k < 3; ++k) c[k] = Filter<T>(c00[k], c01[k], c10[k], c11[k], fx, fy);
                if (plane)
                    o = Filter<T>(planeAt(x0, y0), planeAt(x0 + 1, y0), planeAt(x0, y0 + 1), planeAt(x0 + 1, y0 + 1),
                                  fx, fy);
            }
            write(drow + static_cast<std::ptrdiff_t>(x) * bytes, c, o, edge);
        }
    }
}

// ---- CBltSmoothStretch: double precision, no processor test ----

template <class F, bool keyed>
void Smooth16(const CBltJob& j) {
    SmoothLoop<F, double, keyed>(j, [](BYTE* d, const int c[3], int, const BYTE*) { Store16(d, F::Pack(c)); });
}

template <bool keyed>
void Smooth24(const CBltJob& j) {
    SmoothLoop<CFormatBytes<3>, double, keyed>(j, [](BYTE* d, const int c[3], int, const BYTE*) {
        for (int b = 0; b < 3; ++b) d[b] = static_cast<BYTE>(c[b]);
    });
}

// A filtered pixel is written with the fourth byte 0; an edge pixel whole.
template <bool keyed>
void Smooth32(const CBltJob& j) {
    SmoothLoop<CFormatBytes<4>, double, keyed>(j, [](BYTE* d, const int c[3], int, const BYTE* edge) {
        if (edge)
            std::memcpy(d, edge, 4);
        else
            Store32(d, static_cast<DWORD>(c[0] | (c[1] << 8) | (c[2] << 16)));
    });
}

template <class F>
void SmoothPlane16(const CBltJob& j) {
    const auto table = LevelTable(j.bpp);
    SmoothLoop<F, double, false>(j, [table](BYTE* d, const int c[3], int o, const BYTE*) {
        Store16(d, Blend16(table, F::Pack(c), Load16(d), o));
    });
}

template <int bytes>
void SmoothPlaneBytes(const CBltJob& j) {
    SmoothLoop<CFormatBytes<bytes>, double, false>(j, [](BYTE* d, const int c[3], int o, const BYTE*) {
        if (o == 0) return;
        for (int b = 0; b < 3; ++b) d[b] = BlendMul(c[b], d[b], o);
    });
}

constexpr BltWorkerTable kSmoothWorkers = {
    {Smooth16<CFormat555, false>, Smooth16<CFormat565, false>, Smooth24<false>, Smooth32<false>},
    {Smooth16<CFormat555, true>, Smooth16<CFormat565, true>, Smooth24<true>, Smooth32<true>},
    {SmoothPlane16<CFormat555>, SmoothPlane16<CFormat565>, SmoothPlaneBytes<3>, SmoothPlaneBytes<4>},
};

// ---- CBltSmoothStretchAlpha: float with SSE, double without ----

template <class F, class T, bool keyed>
void SmoothAlpha16As(const CBltJob& j, int a) {
    const auto table = LevelTable(j.bpp);
    SmoothLoop<F, T, keyed>(j, [table, a](BYTE* d, const int c[3], int, const BYTE*) {
        Store16(d, Blend16(table, F::Pack(c), Load16(d), a));
    });
}

template <class F, bool keyed>
void SmoothAlpha16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlpha16As<F, float, keyed>(j, a);
    else
        SmoothAlpha16As<F, double, keyed>(j, a);
}

template <int bytes, class T, bool keyed>
void SmoothAlphaBytesAs(const CBltJob& j, int a) {
    SmoothLoop<CFormatBytes<bytes>, T, keyed>(j, [a](BYTE* d, const int c[3], int, const BYTE*) {
        for (int b = 0; b < 3; ++b) d[b] = BlendMul(c[b], d[b], a);
    });
}

template <int bytes, bool keyed>
void SmoothAlphaBytes(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlphaBytesAs<bytes, float, keyed>(j, a);
    else
        SmoothAlphaBytesAs<bytes, double, keyed>(j, a);
}

// The plane's opacity combined with a: e = plane + a - 256; 0 and below skip.
inline int PlaneOpacity(int o, int a) { return std::min(o + a - 256, 255); }

template <class F, class T>
void SmoothAlphaPlane16As(const CBltJob& j, int a) {
    const auto table = LevelTable(j.bpp);
    SmoothLoop<F, T, false>(j, [table, a](BYTE* d, const int c[3], int o, const BYTE*) {
        int e = PlaneOpacity(o, a);
        if (e > 0) Store16(d, Blend16(table, F::Pack(c), Load16(d), e));
    });
}

template <class F>
void SmoothAlphaPlane16(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlphaPlane16As<F, float>(j, a);
    else
        SmoothAlphaPlane16As<F, double>(j, a);
}

template <int bytes, class T>
void SmoothAlphaPlaneBytesAs(const CBltJob& j, int a) {
    SmoothLoop<CFormatBytes<bytes>, T, false>(j, [a](BYTE* d, const int c[3], int o, const BYTE*) {
        int e = PlaneOpacity(o, a);
        if (e <= 0) return;
        for (int b = 0; b < 3; ++b) d[b] = BlendMul(c[b], d[b], e);
    });
}

void SmoothAlphaPlane24(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (!a) return;
    if (CCpuInfo().HasSSE())
        SmoothAlphaPlaneBytesAs<3, float>(j, a);
    else
        SmoothAlphaPlaneBytesAs<3, double>(j, a);
}

// The 32-bit alpha-plane loop has no SSE form.
void SmoothAlphaPlane32(const CBltJob& j) {
    const int a = EffectiveOpacity(j.opacity);
    if (a) SmoothAlphaPlaneBytesAs<4, double>(j, a);
}

constexpr BltWorkerTable kSmoothAlphaWorkers = {
    {SmoothAlpha16<CFormat555, false>, SmoothAlpha16<CFormat565, false>, SmoothAlphaBytes<3, false>,
     SmoothAlphaBytes<4, false>},
    {SmoothAlpha16<CFormat555, true>, SmoothAlpha16<CFormat565, true>, SmoothAlphaBytes<3, true>,
     SmoothAlphaBytes<4, true>},
    {SmoothAlphaPlane16<CFormat555>, SmoothAlphaPlane16<CFormat565>, SmoothAlphaPlane24, SmoothAlphaPlane32},
};

}  // namespace

void CBltSmoothStretch::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip,
                            int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kSmoothWorkers, false);
}

void CBltSmoothStretch::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect,
                               RECT firstRect, RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}

void CBltSmoothStretchAlpha::Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip,
                                 int opacity) {
    _Blt(dst, src, dstRect, srcRect, clip, opacity, kSmoothAlphaWorkers, false);
}

void CBltSmoothStretchAlpha::Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect,
                                    RECT firstRect, RECT secondRect, RECT clip, int level) {
    _Blend3(dst, first, second, dstRect, firstRect, secondRect, clip, level, kNoBlend3Workers);
}
