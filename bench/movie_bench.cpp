// Movie decoding against real time (the movie's own length), and the frame
// conversion of the texture renderer against memcpy and libswscale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "graphics/texture_renderer.h"
#include "platform/headless/headless_backend.h"
#include "platform/movie.h"
#include "platform/paths.h"
#include "tools/datagen/movie_writer.h"

namespace {

// Shared by the writer, the decode loop and the buffers: 30 frames at 30 a second make a
// one-second movie.
constexpr int kW = 640, kH = 480, kFrames = 30;

// A 640x480 one-second movie in the temporary folder, written once.
std::string MoviePath(EMovieContainer container) {
    // MPEG-1 becomes .mpg and every other container .wmv; a file already in the temporary folder
    // is reused as it is, whatever settings wrote it.
    const std::string name = container == EMovieContainer::Mpeg1 ? "qv_bench_movie.mpg" : "qv_bench_movie.wmv";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    if (!std::filesystem::exists(path)) {
        CMovieSpec spec;
        spec.container = container;
        spec.width = kW;
        spec.height = kH;
        spec.frames = kFrames;
        CMovieWriter::Write(path.string(), spec);
    }
    // Returns the engine form of the path, which CMoviePipeline::Open is given.
    return HostToEnginePath(path.string());
}

// Decodes every picture of the movie through the pipeline's pull side.
void DecodeMovie(benchmark::State& state, EMovieContainer container) {
    const std::string path = MoviePath(container);
    CHeadlessBackend* clock = GetHeadlessBackend();
    // Rows are padded to a multiple of 4 bytes: (640 * 3 + 3) & ~3 is 1920, and 480 such rows give
    // 921,600 bytes.
    std::vector<std::uint8_t> frame(static_cast<std::size_t>((kW * 3 + 3) & ~3) * kH);
    for (auto _ : state) {
        // Opened afresh each iteration, so opening and starting the pipeline are part of the time.
        std::unique_ptr<CMoviePipeline> movie = CMoviePipeline::Open(path);
        if (!movie) {
            state.SkipWithError("cannot open the movie");
            return;
        }
        movie->Run();
        const DWORD start = clock->GetMilliseconds();
        for (int k = 0; k < kFrames; ++k) {
            // Sets the headless clock 1 ms past each picture's start, counted from start: k = 1
            // gives 34 ms and k = 29 gives 967 ms, so every picture comes due with no real
            // waiting.
            clock->SetClock(start + static_cast<DWORD>(k * 1000 / 30 + 1));
            bool changed = false;
            movie->GetCurrentFrame(frame.data(), frame.size(), changed);
        }
        benchmark::DoNotOptimize(frame.data());
    }
}

// A seek between key pictures (1.5 s apart) of a three-second 640x480 program
// stream, until the sought picture is there to draw.
void SeekMpeg1(benchmark::State& state) {
    // 90 frames with a key picture every 45, written once to the temporary folder and opened
    // outside the loop, so only seeking and fetching are timed.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qv_bench_seek.mpg";
    if (!std::filesystem::exists(path)) {
        CMovieSpec spec;
        spec.width = kW;
        spec.height = kH;
        spec.frames = 90;
        spec.keyInterval = 45;
        CMovieWriter::Write(path.string(), spec);
    }
    std::unique_ptr<CMoviePipeline> movie = CMoviePipeline::Open(HostToEnginePath(path.string()));
    if (!movie) {
        state.SkipWithError("cannot open the movie");
        return;
    }
    std::vector<std::uint8_t> frame(static_cast<std::size_t>((kW * 3 + 3) & ~3) * kH);
    REFERENCE_TIME target = 0;
    for (auto _ : state) {
        // 1.2 s and 2.7 s in turn: each 1.2 s past its key picture.
        target = target == 12'000'000 ? 27'000'000 : 12'000'000;
        movie->Seek(target);
        bool changed = false;
        movie->GetCurrentFrame(frame.data(), frame.size(), changed);
        benchmark::DoNotOptimize(frame.data());
    }
}

// The time one picture of a 30 frames-a-second movie stays on screen.
void FramePeriod(benchmark::State& state) {
    // Manual time makes the one iteration report exactly 1/30 s, the bar a seek is read against.
    for (auto _ : state) state.SetIterationTime(1.0 / 30.0);
}

void DecodeMpeg1(benchmark::State& state) { DecodeMovie(state, EMovieContainer::Mpeg1); }
void DecodeWmv2(benchmark::State& state) { DecodeMovie(state, EMovieContainer::Asf); }

// Real time: the movie's own second.
void MovieLength(benchmark::State& state) {
    // Reports 30 / 30 = 1 s per iteration, the bar for the decode entries.
    for (auto _ : state) state.SetIterationTime(static_cast<double>(kFrames) / 30.0);
}

struct CFrameFixture {
    // The source is packed 24-bit, 1920-byte rows of 0x5A; the target holds 32-bit rows of 2560
    // bytes.
    std::vector<BYTE> rgb = std::vector<BYTE>(static_cast<std::size_t>(kW) * 3 * kH, 0x5A);
    std::vector<BYTE> out = std::vector<BYTE>(static_cast<std::size_t>(kW) * 4 * kH);
};

void CopyFrame(benchmark::State& state) {
    const int bpp = static_cast<int>(state.range(0));
    CFrameFixture f;
    for (auto _ : state) {
        // Source row r lands in target row kH - 1 - r, so row 0 ends up at row 479 and the picture
        // is turned upside down on the way.
        for (int r = 0; r < kH; ++r)
            ConvertRgb24Row(f.out.data() + static_cast<std::size_t>(kH - 1 - r) * kW * 4,
                            f.rgb.data() + static_cast<std::size_t>(r) * kW * 3, kW, bpp);
        benchmark::DoNotOptimize(f.out.data());
    }
}

void CopyMemcpy(benchmark::State& state) {
    CFrameFixture f;
    for (auto _ : state) {
        // Copies only the source's 921,600 bytes into the larger target, with no conversion.
        std::memcpy(f.out.data(), f.rgb.data(), f.rgb.size());
        benchmark::DoNotOptimize(f.out.data());
    }
}

void CopySwscale(benchmark::State& state) {
    CFrameFixture f;
    // Same size with SWS_POINT, so the work is the BGR24 to BGRA repack alone; the context is made
    // once, outside timing.
    SwsContext* sws = sws_getContext(kW, kH, AV_PIX_FMT_BGR24, kW, kH, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    const std::uint8_t* src[1] = {f.rgb.data()};
    const int srcStride[1] = {kW * 3};
    std::uint8_t* dst[1] = {f.out.data()};
    const int dstStride[1] = {kW * 4};
    for (auto _ : state) {
        sws_scale(sws, src, srcStride, 0, kH, dst, dstStride);
        benchmark::DoNotOptimize(f.out.data());
    }
    sws_freeContext(sws);
}

}  // namespace

BENCHMARK(MovieLength)->Name("movie.decode/=real time")->UseManualTime()->Iterations(1);
BENCHMARK(DecodeMpeg1)->Name("movie.decode/mpeg1 640x480");
BENCHMARK(DecodeWmv2)->Name("movie.decode/wmv2 640x480");
BENCHMARK(FramePeriod)->Name("movie.seek/=one frame period")->UseManualTime()->Iterations(1);
BENCHMARK(SeekMpeg1)->Name("movie.seek/mpeg1 640x480 between key pictures");
BENCHMARK(CopyMemcpy)->Name("movie.copy/=memcpy 640x480x3");
BENCHMARK(CopySwscale)->Name("movie.copy/=swscale rgb24 to 32");
BENCHMARK(CopyFrame)->Name("movie.copy/CopyFrameTo 16")->Arg(16);
BENCHMARK(CopyFrame)->Name("movie.copy/CopyFrameTo 32")->Arg(32);
