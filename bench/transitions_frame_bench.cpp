// Every transition effect (2 to 38) drawing full 640 x 480 frames at 16 and 32
// bits, against a memcpy of one 32-bit frame: the goal for each is at most 35
// times that copy (about 1 ms). The progress walks the whole range; the work
// images are 32-bit DIBs, relabelled as 16 bits as the scene manager makes them.
// Effect 38 runs without its strip picture (the band wipe and the animation).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/cpu_info.h"
#include "graphics/dib_surface.h"
#include "transitions/transition_table.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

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
    CCpuInfo::Init();
    auto target = MakeFrame(bpp, 1), oldImage = MakeFrame(bpp, 2), newImage = MakeFrame(bpp, 3);
    const RECT all{0, 0, kW, kH};
    if (TransitionBeginTable[effect]) TransitionBeginTable[effect]();
    int progress = 0;
    for (auto _ : state) {
        TransitionEffectTable[effect](target.get(), oldImage.get(), newImage.get(), all, all, all, all, progress);
        progress = (progress + 7) % 257;
        benchmark::DoNotOptimize(target->GetPixels());
        benchmark::ClobberMemory();
    }
    if (TransitionEndTable[effect]) TransitionEndTable[effect]();
}

void Memcpy32(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(kW) * kH * 4;
    std::vector<BYTE> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

constexpr const char* kNames[kTransitionEffectCount] = {
    "", "", "cross-fade", "rule blend", "streaks", "noise dissolve", "mosaic", "interlaced wipe", "row phase wipe",
    "band split wipe", "band phase wipe", "dither 8", "dither 16", "row blinds", "column blinds", "band wipe up",
    "band wipe left", "band wipe down", "band wipe right", "slide in down", "slide in right", "box wipe in",
    "box wipe out", "zoom in", "zoom out", "wipe down", "wipe up", "wipe right", "wipe left", "ragged wipe right",
    "ragged wipe left", "white flash", "wave shake horizontal", "wave shake vertical", "jitter horizontal",
    "jitter vertical", "trail push right", "trail push left", "strip over wipe",
};

const bool kRegistered = [] {
    for (int bpp : {16, 32}) {
        const std::string group = "transitions.frame" + std::to_string(bpp);
        for (int effect = 2; effect < kTransitionEffectCount; ++effect) {
            const std::string name =
                group + "/" + (effect < 10 ? "0" : "") + std::to_string(effect) + " " + kNames[effect];
            benchmark::RegisterBenchmark(name.c_str(), [effect, bpp](benchmark::State& s) { Effect(s, effect, bpp); });
        }
        benchmark::RegisterBenchmark((group + "/=memcpy 32-bit frame").c_str(), Memcpy32);
    }
    return true;
}();

}  // namespace
