// The blitters on full 640 x 480 frames at 16 and 32 bits, through the real
// dispatcher, against memcpy, pixman and libswscale on the same pixels; and the
// start-up build of the blend tables against filling the same bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>
#include <random>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/blt_copy.h"
#include "graphics/blt_smooth_stretch.h"
#include "graphics/blt_stretch.h"
#include "graphics/cpu_info.h"

namespace {

// Every frame is 640 x 480, the full screen the blitters are measured on.
constexpr int kW = 640;
constexpr int kH = 480;

// A system-memory surface with packed top-down rows, as a back buffer is.
class CBenchSurface : public CSurfaceBase {
public:
    // The seed depends only on the width and the depth, so two surfaces of the same size and depth
    // start with identical bytes; 640 x 31 + 16 gives 19856. The buffer has 16 spare bytes past
    // the last row.
    CBenchSurface(int width, int height, int bpp, bool plane)
        : m_Width(width), m_Height(height), m_Bpp(bpp),
          m_Pixels(static_cast<std::size_t>(width) * height * BytesPerPixel(bpp) + 16) {
        std::mt19937 random(static_cast<unsigned>(width * 31 + bpp));
        for (BYTE& b : m_Pixels) b = static_cast<BYTE>(random());
        if (plane) {
            // The plane has 3 bytes per pixel at 24 bits and 1 otherwise, so 307200 bytes for a
            // 640 x 480 frame at 16 or 32 bits.
            m_Plane.resize(static_cast<std::size_t>(width) * height * (bpp == 24 ? 3 : 1));
            // Mostly transparent or opaque, with soft edges: a typical sprite mask.
            for (BYTE& b : m_Plane) {
                // r runs from 0 to 9: 0 to 3 give 0, 4 to 7 give 255, and 8 and 9 give a random
                // byte, so 40% of the mask is clear, 40% is opaque and 20% is soft.
                unsigned r = random() % 10;
                b = static_cast<BYTE>(r < 4 ? 0 : r < 8 ? 255 : random());
            }
        }
    }
    // Creating and loading fail, and the remaining hooks do little or nothing, so the blitters
    // work straight on the vectors.
    bool Create(HWND, int, int, bool, bool, int) override { return false; }
    bool Load(const std::string&, bool, bool, int) override { return false; }
    void Release() override {}
    // The kind number depends only on whether a plane exists.
    int GetKind() override { return m_Plane.empty() ? 21 : 23; }
    int GetBpp() override { return m_Bpp; }
    COLORREF GetColorKey() override { return kDefaultColorKey; }
    void SetColorKey(COLORREF) override {}
    bool IsValid() override { return true; }
    int Lock() override { return 1; }
    void Unlock() override {}
    BYTE* GetPixels() override { return m_Pixels.data(); }
    BYTE* GetAlphaPlane() override { return m_Plane.empty() ? nullptr : m_Plane.data(); }
    HDC GetDC() override { return nullptr; }
    void ReleaseDC(HDC) override {}
    void GetSize(int& width, int& height) override {
        width = m_Width;
        height = m_Height;
    }
    // Rows are packed with no padding: 640 x 4 = 2560 bytes at 32 bits.
    int GetPitch() override { return m_Width * BytesPerPixel(m_Bpp); }
    void FillRect(COLORREF, int, int, int, int) override {}
    void Fill(COLORREF) override {}
    bool CopyAlphaPlane(const RECT&, CSurfaceBase*, const RECT&) override { return false; }
    void MapRectToRows(RECT&) override {}

    // The same pixels (and plane) seen by pixman.
    pixman_image_t* Pixman() {
        // pixman wraps the vector's bytes in place, with the stride given in bytes. 16 bits maps
        // to r5g6b5 and any other depth to x8r8g8b8.
        return pixman_image_create_bits(m_Bpp == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, m_Width, m_Height,
                                        reinterpret_cast<uint32_t*>(m_Pixels.data()), GetPitch());
    }
    pixman_image_t* PixmanPlane() {
        // The mask is read as one byte per pixel with a stride equal to the width.
        return pixman_image_create_bits(PIXMAN_a8, m_Width, m_Height, reinterpret_cast<uint32_t*>(m_Plane.data()),
                                        m_Width);
    }

private:
    int m_Width, m_Height, m_Bpp;
    std::vector<BYTE> m_Pixels;
    std::vector<BYTE> m_Plane;
};

// MMX, SSE and SSE2 are set or cleared together, so the dispatcher takes either its vector paths
// or its plain ones.
void PinFlags(bool mmx) {
    CpuFeatures f;
    f.mmx = f.sse = f.sse2 = mmx;
    CCpuInfo::SetFlags(f);
}

const RECT kFrame{0, 0, kW, kH};
// The quarter rectangle is 320 x 240, the source size for the scaling benchmarks.
const RECT kQuarter{0, 0, kW / 2, kH / 2};

void SetFrameBytes(benchmark::State& state, int bpp) {
    // The bytes processed are iterations times one frame (1228800 bytes at 32 bits), so the report
    // shows throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * BytesPerPixel(bpp));
}

// ---- Opaque copy against memcpy ----

void BltCopy(benchmark::State& state, int bpp) {
    CBenchSurface src(kW, kH, bpp, false), dst(kW, kH, bpp, false);
    for (auto _ : state) {
        CBltCopy::Blt(&dst, &src, kFrame, kFrame, kFrame, 0);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, bpp);
}
void Memcpy(benchmark::State& state, int bpp) {
    std::size_t bytes = static_cast<std::size_t>(kW) * kH * BytesPerPixel(bpp);
    std::vector<BYTE> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, bpp);
}
BENCHMARK_CAPTURE(BltCopy, 16, 16)->Name("blt.copy16/CBltCopy");
BENCHMARK_CAPTURE(Memcpy, 16, 16)->Name("blt.copy16/=memcpy");
BENCHMARK_CAPTURE(BltCopy, 32, 32)->Name("blt.copy32/CBltCopy");
BENCHMARK_CAPTURE(Memcpy, 32, 32)->Name("blt.copy32/=memcpy");

// ---- Alpha plane and constant opacity against pixman's OVER ----

void BltPlane(benchmark::State& state, int bpp, bool mmx) {
    // The blend tables are built first, because the plane and blend paths read them.
    CBlendTables::BuildAll();
    PinFlags(mmx);
    CBenchSurface src(kW, kH, bpp, true), dst(kW, kH, bpp, false);
    for (auto _ : state) {
        // The call is the same one the opaque copy makes; only the source's alpha plane differs.
        CBltCopy::Blt(&dst, &src, kFrame, kFrame, kFrame, 0);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, bpp);
}
void BltBlend(benchmark::State& state, int bpp, bool mmx) {
    CBlendTables::BuildAll();
    PinFlags(mmx);
    CBenchSurface src(kW, kH, bpp, false), dst(kW, kH, bpp, false);
    for (auto _ : state) {
        // 128 is the constant opacity given to the blitter.
        CBltAlpha::Blt(&dst, &src, kFrame, kFrame, kFrame, 128);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, bpp);
}
// src IN mask OVER dst: the plane, or a constant 128, as the mask.
void PixmanOver(benchmark::State& state, int bpp, bool plane) {
    CBenchSurface src(kW, kH, bpp, true), dst(kW, kH, bpp, false);
    pixman_image_t* s = src.Pixman();
    pixman_image_t* d = dst.Pixman();
    // An alpha of 0x8080 out of 0xffff is about 0.502, the same as 128 out of 255.
    pixman_color_t half{0, 0, 0, 0x8080};
    // The source surface always has a plane, but the plane is used as the mask only when plane is
    // true; otherwise the mask is a solid fill.
    pixman_image_t* m = plane ? src.PixmanPlane() : pixman_image_create_solid_fill(&half);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    // The images are released in the reverse order of their creation.
    pixman_image_unref(m);
    pixman_image_unref(d);
    pixman_image_unref(s);
    SetFrameBytes(state, bpp);
}
BENCHMARK_CAPTURE(BltPlane, 16, 16, true)->Name("blt.plane16/CBltCopy");
BENCHMARK_CAPTURE(PixmanOver, 16, 16, true)->Name("blt.plane16/=pixman OVER a8 mask");
BENCHMARK_CAPTURE(BltPlane, 32mmx, 32, true)->Name("blt.plane32/CBltCopy MMX path");
BENCHMARK_CAPTURE(BltPlane, 32plain, 32, false)->Name("blt.plane32/CBltCopy plain path");
BENCHMARK_CAPTURE(PixmanOver, 32, 32, true)->Name("blt.plane32/=pixman OVER a8 mask");
BENCHMARK_CAPTURE(BltBlend, 16, 16, true)->Name("blt.blend16/CBltAlpha 128");
BENCHMARK_CAPTURE(PixmanOver, b16, 16, false)->Name("blt.blend16/=pixman OVER solid mask");
BENCHMARK_CAPTURE(BltBlend, 32mmx, 32, true)->Name("blt.blend32/CBltAlpha 128 MMX path");
BENCHMARK_CAPTURE(BltBlend, 32plain, 32, false)->Name("blt.blend32/CBltAlpha 128 plain path");
BENCHMARK_CAPTURE(PixmanOver, b32, 32, false)->Name("blt.blend32/=pixman OVER solid mask");

// ---- Scaling a quarter frame up to a full frame ----

void BltScale(benchmark::State& state, int bpp, bool smooth) {
    CBlendTables::BuildAll();
    PinFlags(true);
    // A 320 x 240 source stretched to 640 x 480 doubles each axis.
    CBenchSurface src(kW / 2, kH / 2, bpp, false), dst(kW, kH, bpp, false);
    for (auto _ : state) {
        if (smooth)
            CBltSmoothStretch::Blt(&dst, &src, kFrame, kQuarter, kFrame, 0);
        else
            CBltStretch::Blt(&dst, &src, kFrame, kQuarter, kFrame, 0);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, bpp);
}
// The bilinear stretch held to its portable loop (or another cap).
void BltSmoothNarrow(benchmark::State& state, int bpp, int widest) {
    // LimitVectors returns the previous cap, which is put back afterwards so later benchmarks run
    // uncapped; a cap of 0 selects the portable loop.
    const int was = CBltSmoothStretch::LimitVectors(widest);
    BltScale(state, bpp, true);
    CBltSmoothStretch::LimitVectors(was);
}
void PixmanScale(benchmark::State& state, int bpp, bool smooth) {
    CBenchSurface src(kW / 2, kH / 2, bpp, false), dst(kW, kH, bpp, false);
    pixman_image_t* s = src.Pixman();
    pixman_image_t* d = dst.Pixman();
    pixman_transform_t t;
    // A pixman transform maps destination points to source points, so a 0.5 scale enlarges by 2:
    // destination x 639 reads source x 319.5.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // PAD repeats the edge pixels, so samples at the last row or column stay inside the source.
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(d);
    pixman_image_unref(s);
    SetFrameBytes(state, bpp);
}
void SwscaleBilinear(benchmark::State& state, int bpp) {
    CBenchSurface src(kW / 2, kH / 2, bpp, false), dst(kW, kH, bpp, false);
    // RGB565LE and BGR0 describe the same byte layout as the surface and the pixman formats at
    // each depth.
    AVPixelFormat format = bpp == 16 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_BGR0;
    SwsContext* context =
        sws_getContext(kW / 2, kH / 2, format, kW, kH, format, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* in[4] = {src.GetPixels(), nullptr, nullptr, nullptr};
    uint8_t* out[4] = {dst.GetPixels(), nullptr, nullptr, nullptr};
    int inStride[4] = {src.GetPitch(), 0, 0, 0};
    int outStride[4] = {dst.GetPitch(), 0, 0, 0};
    for (auto _ : state) {
        // One call scales all 240 source rows into the full destination.
        sws_scale(context, in, inStride, 0, kH / 2, out, outStride);
        benchmark::ClobberMemory();
    }
    sws_freeContext(context);
    SetFrameBytes(state, bpp);
}
BENCHMARK_CAPTURE(BltScale, p16, 16, false)->Name("blt.stretch16/CBltStretch");
BENCHMARK_CAPTURE(PixmanScale, p16, 16, false)->Name("blt.stretch16/=pixman nearest");
BENCHMARK_CAPTURE(BltScale, p32, 32, false)->Name("blt.stretch32/CBltStretch");
BENCHMARK_CAPTURE(PixmanScale, p32, 32, false)->Name("blt.stretch32/=pixman nearest");
BENCHMARK_CAPTURE(BltScale, s16, 16, true)->Name("blt.smooth16/CBltSmoothStretch");
BENCHMARK_CAPTURE(PixmanScale, s16, 16, true)->Name("blt.smooth16/=pixman bilinear");
BENCHMARK_CAPTURE(SwscaleBilinear, s16, 16)->Name("blt.smooth16/=swscale bilinear");
BENCHMARK_CAPTURE(BltScale, s32, 32, true)->Name("blt.smooth32/CBltSmoothStretch");
BENCHMARK_CAPTURE(BltSmoothNarrow, s32plain, 32, 0)->Name("blt.smooth32/CBltSmoothStretch portable loop");
BENCHMARK_CAPTURE(PixmanScale, s32, 32, true)->Name("blt.smooth32/=pixman bilinear");
BENCHMARK_CAPTURE(SwscaleBilinear, s32, 32)->Name("blt.smooth32/=swscale bilinear");

// ---- Building the tables at start-up ----

void BuildTables(benchmark::State& state) {
    for (auto _ : state) {
        // Marking the tables unbuilt makes each iteration do the whole build again.
        CBlendTables::MarkUnbuilt();
        CBlendTables::BuildAll();
        benchmark::ClobberMemory();
    }
}
void FillTableBytes(benchmark::State& state) {
    for (auto _ : state) {
        // The reference writes zeros over the same four tables that BuildAll fills.
        std::memset(g_alphaTable555, 0, sizeof g_alphaTable555);
        std::memset(g_alphaTable565, 0, sizeof g_alphaTable565);
        std::memset(g_mulTable, 0, sizeof g_mulTable);
        std::memset(g_mulInvTable, 0, sizeof g_mulInvTable);
        benchmark::ClobberMemory();
    }
    // The memset left the tables zeroed, so they are rebuilt for the benchmarks that run later.
    CBlendTables::MarkUnbuilt();
    CBlendTables::BuildAll();
}
BENCHMARK(BuildTables)->Name("tables.build/CBlendTables")->Unit(benchmark::kMillisecond);
BENCHMARK(FillTableBytes)->Name("tables.build/=memset")->Unit(benchmark::kMillisecond);

}  // namespace
