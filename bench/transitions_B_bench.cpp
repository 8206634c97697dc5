// Transition effects 18 to 37 on full 640 x 480 frames at 16 and 32 bits, each
// against a memcpy of one frame of the same depth.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/dib_surface.h"
#include "graphics/transition_table.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Any depth other than 32 only relabels the 32-bit surface, and the pseudo-random fill makes the
// three frames differ.
std::unique_ptr<CDIBSurface> MakeFrame(int bpp, unsigned seed) {
    auto s = std::make_unique<CDIBSurface>();
    s->Create(nullptr, kW, kH, false, true, 32);
    if (bpp != 32) s->SetBpp(bpp);
    std::mt19937 random(seed);
    BYTE* p = s->GetPixels();
    for (int i = 0; i < kH * s->GetPitch(); ++i) p[i] = static_cast<BYTE>(random());
    return s;
}

void Effect(benchmark::State& state, int effect, int bpp) {
    CBlendTables::BuildAll();
    auto target = MakeFrame(bpp, 1), oldImage = MakeFrame(bpp, 2), newImage = MakeFrame(bpp, 3);
    const RECT all{0, 0, kW, kH};
    // An effect's begin and end hooks run only when its table entry is set. They sit outside the
    // timed loop, so their cost is not counted.
    if (TransitionBeginTable[effect]) TransitionBeginTable[effect]();
    int progress = 0;
    for (auto _ : state) {
        TransitionEffectTable[effect](target.get(), oldImage.get(), newImage.get(), all, all, all, all, progress);
        // The progress visits every value from 0 to 256 in 257 iterations, since 7 and 257 share
        // no factor.
        progress = (progress + 7) % 257;
        benchmark::DoNotOptimize(target->GetPixels());
    }
    if (TransitionEndTable[effect]) TransitionEndTable[effect]();
}

void Memcpy(benchmark::State& state, int bpp) {
    // Any depth other than 32 copies 2 bytes a pixel; for example, 16 gives 614,400 bytes.
    const std::size_t bytes = static_cast<std::size_t>(kW) * kH * (bpp == 32 ? 4 : 2);
    std::vector<BYTE> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// Each use registers the effect at both depths, building the shown name by literal concatenation.
// QV_EFFECT_BENCH(18, "band wipe right") gives "effects_B.frame16/effect 18 band wipe right" and
// "effects_B.frame32/effect 18 band wipe right".
#define QV_EFFECT_BENCH(n, name)                                                                \
    BENCHMARK_CAPTURE(Effect, e##n##_16, n, 16)->Name("effects_B.frame16/effect " #n " " name); \
    BENCHMARK_CAPTURE(Effect, e##n##_32, n, 32)->Name("effects_B.frame32/effect " #n " " name);

QV_EFFECT_BENCH(18, "band wipe right")
QV_EFFECT_BENCH(21, "box wipe in")
QV_EFFECT_BENCH(23, "zoom in")
QV_EFFECT_BENCH(27, "wipe right")
QV_EFFECT_BENCH(29, "ragged wipe right")
QV_EFFECT_BENCH(30, "ragged wipe left")
QV_EFFECT_BENCH(32, "wave shake")
QV_EFFECT_BENCH(36, "trail push right")
BENCHMARK_CAPTURE(Memcpy, 16, 16)->Name("effects_B.frame16/=memcpy");
BENCHMARK_CAPTURE(Memcpy, 32, 32)->Name("effects_B.frame32/=memcpy");
