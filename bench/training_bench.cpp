// A frame of the training period (in-game type 7) with the right button held,
// so the scene runs at its fast rate of 120 frames a second (8.3 ms a frame):
// the whole loop step on the sample game, against a memcpy of one frame. The
// scene is started again whenever it ends, as the day flow does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "engine/frame_limiter.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/blend_tables.h"
#include "graphics/scene_switcher.h"
#include "platform/direct_draw.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_system.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

namespace fs = std::filesystem;

const std::string& TrainingGame() {
    static const std::string folder = benchkit::WriteSampleGameFolder("quorvan_bench_training_");
    return folder;
}

void TrainingFrameCopy(benchmark::State& state) {
    std::vector<unsigned char> from(640u * 480u * 4u, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void TrainingPeriodFrame(benchmark::State& state) {
    benchkit::RunInFolder(TrainingGame(), [&] {
        CGameApp game;
        game.BeginLoop();
        game.GetSceneSwitcher()->RequestScene(kScreenGame);
        CGameSceneHost* host = nullptr;
        for (int i = 0; i < 60 && !host; ++i) {
            game.Step();
            host = CGameSceneHost::GetCurrentHost();
        }
        CHeadlessWindowSystem* input = GetHeadlessWindowSystem();
        if (!host || !input) {
            state.SkipWithError("the in-game host did not start");
            game.EndLoop();
            return;
        }
        for (int i = 0; i < 30; ++i) game.Step();  // past the entrance transition
        input->MoveMouse(320, 240);
        input->ButtonDown(3);
        host->RequestGameScene(kGameSceneTraining);
        for (int i = 0; i < 5; ++i) game.Step();
        for (auto _ : state) {
            if (host->GetCurrentType() != kGameSceneTraining) host->RequestGameScene(kGameSceneTraining);
            if (!game.Step()) state.SkipWithError("the loop stopped");
        }
        state.counters["fps"] = static_cast<double>(game.GetFrameLimiter()->GetFps());
        input->ButtonUp(3);
        game.EndLoop();
    });
}

}  // namespace

BENCHMARK(TrainingFrameCopy)->Name("training.frame/=memcpy 640x480x4");
BENCHMARK(TrainingPeriodFrame)->Name("training.frame/type 7 at 120 fps")->Iterations(400);
