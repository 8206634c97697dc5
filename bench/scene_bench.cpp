// Display objects: a full redraw of a widget tree (a background and ten
// sprites, one of them blended) against a memcpy of the frame, at 16 and 32
// bits; and the card flip at three angles against a copy of the same rectangle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/blt_copy.h"
#include "graphics/dib_surface.h"
#include "graphics/flip_sprite.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"

namespace {

std::unique_ptr<CDIBSurface> MakeNoise(int w, int h, int bpp, unsigned seed) {
    auto s = std::make_unique<CDIBSurface>();
    // Create gets 24 for 24 bits and 32 for every other depth; 15 and 16 are then set through
    // SetBpp.
    s->Create(nullptr, w, h, false, true, bpp == 24 ? 24 : 32);
    if (bpp == 15 || bpp == 16) s->SetBpp(bpp);
    std::mt19937 random(seed);
    BYTE* p = s->GetPixels();
    // Fills pitch times height bytes, padding included, from a fixed seed, so each surface is the
    // same every run.
    for (int i = 0; i < s->GetPitch() * h; ++i) p[i] = static_cast<BYTE>(random());
    return s;
}

void TreeRedraw(benchmark::State& state, int bpp) {
    // Builds the blend tables before the tree is drawn.
    CBlendTables::BuildAll();
    auto target = MakeNoise(640, 480, bpp, 1);
    auto background = MakeNoise(640, 480, bpp, 2);
    auto cells = MakeNoise(256, 64, bpp, 3);
    CWidget root;
    CFrameWidget back;
    back.SetImage(background.get());
    back.SetPosition(0, 0);
    root.AddChild(&back);
    CSprite sprites[10];
    for (int i = 0; i < 10; ++i) {
        // Each sprite shows one of four cells of the 256 x 64 strip, chosen by i % 4, and sprite i
        // sits at (20 + 60i, 40 + 35i), so sprite 9 is at (560, 355).
        sprites[i].SetImage(cells.get(), 4, 1);
        sprites[i].SetCell(i % 4, 0);
        sprites[i].SetPosition(20 + 60 * i, 40 + 35 * i);
        root.AddChild(&sprites[i]);
    }
    // Sprite 4, at alpha 128, is the blended one.
    sprites[4].SetAlpha(128);
    for (auto _ : state) {
        // Marking everything dirty each iteration makes DrawDirty redraw the whole tree.
        root.InvalidateAll();
        root.DrawDirty(target.get());
        benchmark::DoNotOptimize(target->GetPixels());
    }
}

void FrameCopy(benchmark::State& state, int bpp) {
    // 2 bytes per pixel at 16 bits and 4 otherwise, giving 614,400 or 1,228,800 bytes.
    const std::size_t bytes = 640u * 480u * (bpp == 16 ? 2u : 4u);
    std::vector<BYTE> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

constexpr int kCardW = 200, kCardH = 280;

void Flip(benchmark::State& state, int angle) {
    auto target = MakeNoise(640, 480, 32, 4);
    auto card = MakeNoise(kCardW, kCardH, 32, 5);
    CFlipSprite flip;
    // The 200 x 280 card is placed at (220, 100) and clipped to the 640 x 480 target; the same
    // angle goes to Init and DrawInto.
    flip.Init(card.get(), 220, 100, 0, 0, 640, 480, angle);
    for (auto _ : state) {
        flip.DrawInto(target.get(), 0, 0, 640, 480, angle);
        benchmark::DoNotOptimize(target->GetPixels());
    }
}

void CardCopy(benchmark::State& state) {
    auto target = MakeNoise(640, 480, 32, 4);
    auto card = MakeNoise(kCardW, kCardH, 32, 5);
    // The card's own rectangle at the flip's place, 220..420 by 100..380, with the same clip.
    const RECT dst{220, 100, 220 + kCardW, 100 + kCardH}, src{0, 0, kCardW, kCardH}, clip{0, 0, 640, 480};
    for (auto _ : state) {
        CBltCopy::Blt(target.get(), card.get(), dst, src, clip, 0);
        benchmark::DoNotOptimize(target->GetPixels());
    }
}

}  // namespace

BENCHMARK_CAPTURE(FrameCopy, "widget.redraw16/=memcpy", 16)->Name("widget.redraw16/=memcpy");
BENCHMARK_CAPTURE(TreeRedraw, "widget.redraw16/tree", 16)->Name("widget.redraw16/tree");
BENCHMARK_CAPTURE(FrameCopy, "widget.redraw32/=memcpy", 32)->Name("widget.redraw32/=memcpy");
BENCHMARK_CAPTURE(TreeRedraw, "widget.redraw32/tree", 32)->Name("widget.redraw32/tree");
BENCHMARK(CardCopy)->Name("flip/=copy");
BENCHMARK_CAPTURE(Flip, "flip/angle128", 128)->Name("flip/angle128");
BENCHMARK_CAPTURE(Flip, "flip/angle256", 256)->Name("flip/angle256");
BENCHMARK_CAPTURE(Flip, "flip/angle448", 448)->Name("flip/angle448");
