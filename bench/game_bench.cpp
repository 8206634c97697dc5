// The game loop: start-up of `quorvan --headless` on the sample game (through
// its first presented frame and out again) against starting a program that does
// nothing, with its peak memory; and one frame of the loop over an empty scene
// (the headless clock makes the wait free) against a memcpy of one frame; and
// the pacing of the real clock over 60 frames.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "engine/frame_limiter.h"
#include "game/game_app.h"
#include "graphics/blend_tables.h"
#include "graphics/scene_switcher.h"
#include "platform/backend.h"
#include "platform/direct_draw.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

namespace fs = std::filesystem;

// The sample game, written once per run into a temporary folder.
const std::string& SampleGame() {
    static const std::string folder = benchkit::WriteSampleGameFolder("quorvan_bench_game_");
    return folder;
}

std::string ProgramPath(const char* name) {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name).string();
}

// Runs a program in a folder and waits; false when it failed.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Spawn(benchmark::State& state) {
    for (auto _ : state)
        if (!RunProgram("/bin/true", {}, SampleGame())) state.SkipWithError("cannot start /bin/true");
}

void Startup(benchmark::State& state) {
    const std::string program = ProgramPath("quorvan");
    if (!fs::exists(program)) {
        state.SkipWithError("quorvan is not built");
        return;
    }
    for (auto _ : state)
        if (!RunProgram(program, {"--headless", "--frames", "1"}, SampleGame())) state.SkipWithError("quorvan failed");
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // ru_maxrss in KiB: the largest child so far, which is the game.
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void InGame(const std::function<void(CGameApp&)>& body) {
    benchkit::RunInFolder(SampleGame(), [&] {
        CGameApp game;
        game.BeginLoop();
        body(game);
        game.EndLoop();
    });
}

void FrameCopy(benchmark::State& state) {
    std::vector<unsigned char> from(640u * 480u * 4u, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void EmptyFrame(benchmark::State& state) {
    InGame([&](CGameApp& game) {
        game.GetSceneSwitcher()->RequestScene(0);  // no scene: the loop alone
        for (int i = 0; i < 5; ++i) game.Step();
        for (auto _ : state)
            if (!game.Step()) state.SkipWithError("the loop stopped");
    });
}

// The real clock: 60 frames of the limiter alone, reported as the mean period.
void RealPacing(benchmark::State& state) {
    // The desktop backend's clock is the host's; it needs no display for that.
    InstallBackend(CreateDesktopBackend());
    for (auto _ : state) {
        CFrameLimiter limiter(30);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) {
            limiter.RestartFrameClock();
            limiter.GetFrameClock();
            limiter.WaitFrame();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["period_ms"] = ms / 60.0;
        state.counters["off_percent"] = (ms / 60.0 - 1000.0 / 30.0) / (1000.0 / 30.0) * 100.0;
    }
    InstallBackend(CreateHeadlessBackend());
}

}  // namespace

BENCHMARK(Spawn)->Name("game.startup/=spawn /bin/true")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Startup)->Name("game.startup/quorvan --headless --frames 1")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(FrameCopy)->Name("game.frame/=memcpy 640x480x4");
BENCHMARK(EmptyFrame)->Name("game.frame/empty scene")->Iterations(300);
BENCHMARK(RealPacing)->Name("game.pacing/real clock 60 frames")->Unit(benchmark::kMillisecond)->Iterations(1);
