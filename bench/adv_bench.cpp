// The adventure scene: one whole frame (a background, three characters with
// alpha masks, the message window with a typed message, with and without
// rain) redrawn in full at 16 and 32 bits, against a memcpy of a frame of the
// same depth; and applying four 640x480 pictures from a ".dat" archive to the
// picture layers at once, against reading the same archive members into memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "engine/file.h"
#include "game/adv_frame_bars.h"
#include "game/adv_particles.h"
#include "game/adv_picture_layers.h"
#include "game/game_app.h"
#include "game/parts/text_panel.h"
#include "graphics/blend_tables.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "graphics/widget.h"
#include "platform/direct_draw.h"
#include "platform/encoding.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_system.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/adventure.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

namespace fs = std::filesystem;

// The sample game plus "arc.dat", four full-screen pictures, written once.
const std::string& AdvGame() {
    // The lambda runs once per process, so every benchmark in this file shares one folder and one
    // archive.
    static const std::string folder = [] {
        std::string path = benchkit::WriteSampleGameFolder("quorvan_bench_adv_");
        CArchiveWriter archive;
        for (int i = 0; i < 4; ++i) {
            CPicture p = CPicture::Make(640, 480, 24);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) p.Set(x, y, static_cast<unsigned>((x * (i + 1)) ^ (y << 8) ^ (i << 16)));
            // The members are named p0.bmp to p3.bmp, which the benchmarks below read back as
            // "arc\\pN.bmp".
            archive.AddMember("p" + std::to_string(i) + ".bmp", CBmpWriter::Build(p));
        }
        WriteHostFile(path + "/arc.dat", archive.Build());
        return path;
    }();
    return folder;
}

// Runs body inside the game object, in the sample game's folder, with the
// desktop (and so the back buffer) at the given depth.
void AtDepth(int bpp, const std::function<void(CSurfaceBase&)>& body) {
    benchkit::RunInFolder(
        AdvGame(),
        [&] {
            // The game exists only while the body runs, so the back buffer reference must not be
            // kept past the call.
            CGameApp game;
            body(*game.GetScreen()->GetBackBuffer());
        },
        bpp);
}

void FrameCopy(benchmark::State& state, int bpp) {
    // The buffer has 2 bytes per pixel at 16 bits and 4 otherwise: 614400 bytes at 16 bits and
    // 1228800 at 32.
    const std::size_t bytes = 640u * 480u * (bpp == 16 ? 2u : 4u);
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // These two calls keep the compiler from dropping or merging the copies.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void WholeFrame(benchmark::State& state, int bpp, bool rain) {
    AtDepth(bpp, [&](CSurfaceBase& target) {
        // If SkipWithError is called before the timed loop, the run is reported as an error and
        // the loop does not iterate.
        if (target.GetBpp() != bpp) state.SkipWithError("the back buffer has another depth");
        CAdvPictureLayers layers;
        layers.SetLayer(0, demo::kAdvBackground);
        for (int i = 0; i < 3; ++i) layers.SetLayer(i + 1, demo::kAdvCharacters[i]);
        // The pictures are applied before timing, so the loop measures drawing and not loading.
        layers.ApplyWithTransition(0, 0);
        CAdvParticles particles;
        CAdvFrameBars bars;
        bars.SlideIn();
        // The bars run ten steps of their slide-in before timing, so they are drawn part-way in.
        for (int i = 0; i < 10; ++i) bars.Update();
        CTextPanel text;
        text.SetText(Utf8ToSjis(demo::kAdvMessages[0]).c_str());
        text.ShowAllNow();
        CWidget tree;
        // The tree gets pointers to these locals in this order; they must be removed before the
        // locals go out of scope.
        for (CDisplayPart* part : {static_cast<CDisplayPart*>(&layers), static_cast<CDisplayPart*>(&particles),
                                   static_cast<CDisplayPart*>(&bars), static_cast<CDisplayPart*>(&text)})
            tree.AddChild(part);
        if (rain) {
            // The rain runs 20 steps before timing begins, and each timed frame adds one more
            // step.
            particles.Start();
            for (int i = 0; i < 20; ++i) particles.Update();
        }
        for (auto _ : state) {
            if (rain) particles.Update();
            // Marking everything dirty makes DrawDirty redraw the whole frame on each iteration
            // instead of only the parts that changed.
            tree.InvalidateAll();
            tree.DrawDirty(&target);
            benchmark::DoNotOptimize(target.GetPixels());
        }
        // This detaches the parts before the locals that hold them are destroyed.
        tree.RemoveAllChildren();
    });
}

void ReadMembers(benchmark::State& state) {
    AtDepth(32, [&](CSurfaceBase&) {
        std::vector<unsigned char> buffer;
        for (auto _ : state) {
            for (int i = 0; i < 4; ++i) {
                CFile file;
                // The backslash path addresses a member inside "arc.dat" through the game's file
                // layer.
                if (!file.Load("arc\\p" + std::to_string(i) + ".bmp")) state.SkipWithError("no archive member");
                buffer.resize(static_cast<std::size_t>(file.GetSize()));
                file.Read(buffer.data(), 1, buffer.size());
                benchmark::DoNotOptimize(buffer.data());
            }
        }
    });
}

void ApplyFour(benchmark::State& state) {
    AtDepth(32, [&](CSurfaceBase&) {
        CAdvPictureLayers layers;
        int round = 0;
        for (auto _ : state) {
            // The round rotates the pictures across the layers: round 1 puts p1, p2, p3, p0 on
            // layers 0 to 3, so every layer changes on each iteration.
            for (int i = 0; i < 4; ++i) layers.SetLayer(i, "arc\\p" + std::to_string((i + round) % 4) + ".bmp");
            layers.ApplyWithTransition(2, 30);
            ++round;
        }
    });
}

}  // namespace

// Name replaces the capture's label. The "=" subject marks the group's reference for the ratio
// reporter in bench_main.
BENCHMARK_CAPTURE(FrameCopy, "adv.frame16/=memcpy", 16)->Name("adv.frame16/=memcpy");
BENCHMARK_CAPTURE(WholeFrame, "adv.frame16/whole", 16, false)->Name("adv.frame16/whole");
BENCHMARK_CAPTURE(WholeFrame, "adv.frame16/whole with rain", 16, true)
    ->Name("adv.frame16/whole with rain");
BENCHMARK_CAPTURE(FrameCopy, "adv.frame32/=memcpy", 32)->Name("adv.frame32/=memcpy");
BENCHMARK_CAPTURE(WholeFrame, "adv.frame32/whole", 32, false)->Name("adv.frame32/whole");
BENCHMARK_CAPTURE(WholeFrame, "adv.frame32/whole with rain", 32, true)
    ->Name("adv.frame32/whole with rain");
BENCHMARK(ReadMembers)->Name("adv.apply/=read four members")->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyFour)->Name("adv.apply/four pictures from .dat")->Unit(benchmark::kMillisecond);
