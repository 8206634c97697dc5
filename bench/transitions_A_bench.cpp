// Transition effects 3 to 17 on full 640 x 480 frames at 16 and 32 bits, against
// a memcpy of one frame's bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/cpu_info.h"
#include "graphics/dib_surface.h"
#include "graphics/transition_table.h"

namespace {

// These dimensions size the work images, the full-frame rectangle passed four times to each
// effect, and the memcpy reference.
constexpr int kW = 640;
constexpr int kH = 480;

// A work image as the scene manager makes them: a 32-bit DIB, relabelled as 16 bits.
std::unique_ptr<CDIBSurface> MakeImage(int bpp, unsigned seed) {
    // The surface is always created at 32 bits; a 16-bit request only relabels it afterwards. The
    // distinct seeds (1, 2, 3) make the target, old and new images differ, and they give the same
    // bytes on every run.
    auto s = std::make_unique<CDIBSurface>();
    s->Create(nullptr, kW, kH, false, true, 32);
    if (bpp == 16) s->SetBpp(16);
    std::mt19937 random(seed);
    BYTE* p = s->GetPixels();
    for (int i = 0; i < s->GetPitch() * kH; ++i) p[i] = static_cast<BYTE>(random());
    return s;
}

void Effect(benchmark::State& state, int effect, int bpp) {
    CBlendTables::BuildAll();
    CCpuInfo::Init();
    auto target = MakeImage(bpp, 1), oldImage = MakeImage(bpp, 2), newImage = MakeImage(bpp, 3);
    const RECT all{0, 0, kW, kH};
    int progress = 0;
    for (auto _ : state) {
        TransitionEffectTable[effect](target.get(), oldImage.get(), newImage.get(), all, all, all, all, progress);
        // Because 7 and 257 share no factor, the value runs 0, 7, …, 252, then 259 % 257 = 2, and
        // so on. It reaches each of 0 to 256 once in 257 iterations.
        progress = (progress + 7) % 257;  // walks the whole range
        benchmark::ClobberMemory();
    }
}

void Memcpy(benchmark::State& state, int bpp) {
    // At 16 bits this is 640*480*2 = 614,400 bytes; at 32 bits it is 1,228,800.
    const std::size_t bytes = static_cast<std::size_t>(kW) * kH * (bpp / 8);
    std::vector<BYTE> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

const struct {
    int effect;
    const char* name;
} kEffects[] = {
    {3, "03 rule blend"},    {4, "04 streaks"},         {5, "05 noise dissolve"},  {6, "06 mosaic"},
    {7, "07 interlaced"},    {8, "08 row phases"},      {9, "09 band split"},      {10, "10 band phases"},
    {11, "11 dither 8"},     {12, "12 dither 16"},      {13, "13 row blinds"},     {14, "14 column blinds"},
    {15, "15 band wipe up"}, {16, "16 band wipe left"}, {17, "17 band wipe down"},
};

// The lambda runs during static initialisation, so the cases exist before the benchmark runner
// starts. It yields names such as "transitions_A.16/03 rule blend", and each depth's group ends
// with its own memcpy case.
const bool kRegistered = [] {
    for (int bpp : {16, 32}) {
        const std::string group = "transitions_A." + std::to_string(bpp);
        for (const auto& e : kEffects)
            benchmark::RegisterBenchmark((group + "/" + e.name).c_str(),
                                         [effect = e.effect, bpp](benchmark::State& s) { Effect(s, effect, bpp); });
        benchmark::RegisterBenchmark((group + "/=memcpy").c_str(), [bpp](benchmark::State& s) { Memcpy(s, bpp); });
    }
    return true;
}();

}  // namespace
