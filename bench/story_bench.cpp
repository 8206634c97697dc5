// A whole new game, from the prologue to the return to the logo, through the
// in-game host with answering scenes, unpaced: the loop's frames per second
// against the same number of frames of the loop over no scene, and the
// resident memory sampled through the run (its growth after the first day).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "engine/game_state.h"
#include "game/game_app.h"
#include "graphics/blend_tables.h"
#include "graphics/scene_switcher.h"
#include "platform/direct_draw.h"
#include "platform/window_system.h"
#include "tests/story/flow_run_kit.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

namespace fs = std::filesystem;

const std::string& StoryGame() {
    static const std::string folder = benchkit::WriteSampleGameFolder("quorvan_story_bench_");
    return folder;
}

double ResidentMB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void InGame(const std::function<void(CGameApp&)>& body) {
    benchkit::RunInFolder(StoryGame(), [&] {
        CGameApp game;
        game.BeginLoop();
        body(game);
        game.EndLoop();
    });
}

// Frames of the last run, for the reference.
int g_Frames = 3000;

void WholeRun(benchmark::State& state) {
    const flowkit::SPolicy policy = flowkit::Policies()[0];
    InGame([&](CGameApp& game) {
        for (auto _ : state) {
            flowkit::SRun run;
            int frames = 0;
            double afterDay1 = 0, peak = 0;
            const bool done = flowkit::RunNewGame(game, [&] {
                ++frames;
                if (frames % 64 == 0) {
                    const double mb = ResidentMB();
                    if (afterDay1 == 0 && game.GetGameState()->GetValue(220) >= 2) afterDay1 = mb;
                    peak = std::max(peak, mb);
                }
                return game.Step();
            }, policy, run);
            if (!done) state.SkipWithError("the run did not reach its ending");
            g_Frames = frames;
            state.counters["frames"] = frames;
            state.counters["scripts"] = run.scripts;
            state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
            state.counters["rss_growth_MB"] = afterDay1 > 0 ? peak - afterDay1 : 0;
        }
    });
}

void EmptyFrames(benchmark::State& state) {
    InGame([&](CGameApp& game) {
        game.GetSceneSwitcher()->RequestScene(0);
        for (auto _ : state)
            for (int i = 0; i < g_Frames; ++i)
                if (!game.Step()) state.SkipWithError("the loop stopped");
    });
}

}  // namespace

BENCHMARK(WholeRun)->Name("story.run/new game to ending")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EmptyFrames)->Name("story.run/=as many empty frames")->Unit(benchmark::kMillisecond)->Iterations(1);
