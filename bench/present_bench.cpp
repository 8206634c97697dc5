// Presentation: the 640x480 back buffer converted into the window's 32-bit
// picture at each depth, and the full-screen scaling of that picture, each
// against a memcpy of the bytes written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/window_system.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void Convert(benchmark::State& state, EPixelFormat format, int bytesPerPixel) {
    // There is no row padding: pitch is width times bytes per pixel, 1920 bytes at 24 bits.
    const int pitch = kWidth * bytesPerPixel;
    std::vector<BYTE> source(static_cast<std::size_t>(pitch) * kHeight);
    // i * 7 cut to a byte gives a varied pattern rather than one repeated value.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(i * 7);
    std::vector<std::uint32_t> target(kWidth * kHeight);
    for (auto _ : state) {
        // Converts the whole 640 x 480 rectangle into 32-bit pixels on each iteration.
        CWindowSystem::ConvertRect(source.data(), pitch, format, target.data(), kWidth, RECT{0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

// Reference: a memcpy of as many bytes as the converter or scaler writes.
void Copy(benchmark::State& state, std::size_t bytes) {
    std::vector<BYTE> source(bytes, 1), target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

static void Present16(benchmark::State& s) { Convert(s, EPixelFormat::R5G6B5, 2); }
static void Present15(benchmark::State& s) { Convert(s, EPixelFormat::X1R5G5B5, 2); }
static void Present24(benchmark::State& s) { Convert(s, EPixelFormat::B8G8R8, 3); }
static void Present32(benchmark::State& s) { Convert(s, EPixelFormat::X8R8G8B8, 4); }
// 640 * 480 * 4 = 1,228,800 bytes, the size of the converted picture.
static void PresentReference(benchmark::State& s) { Copy(s, kWidth * kHeight * 4); }
BENCHMARK(Present16)->Name("present.window/16-bit");
BENCHMARK(Present15)->Name("present.window/15-bit");
BENCHMARK(Present24)->Name("present.window/24-bit");
BENCHMARK(Present32)->Name("present.window/32-bit");
BENCHMARK(PresentReference)->Name("present.window/=memcpy 640x480x4");

static void ScaleFullScreen(benchmark::State& state) {
    // One flat colour, so the timing does not depend on content; 1920 x 1080 is 3 times the width
    // and 2.25 times the height.
    std::vector<std::uint32_t> picture(kWidth * kHeight, 0x123456), screen(1920 * 1080);
    for (auto _ : state) {
        CWindowSystem::ScalePicture(picture.data(), kWidth, kHeight, screen.data(), 1920, 1080);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}
// 1920 * 1080 * 4 = 8,294,400 bytes, the size of the screen buffer.
static void ScaleReference(benchmark::State& s) { Copy(s, 1920 * 1080 * 4); }
BENCHMARK(ScaleFullScreen)->Name("present.fullscreen/scaled to 1920x1080");
BENCHMARK(ScaleReference)->Name("present.fullscreen/=memcpy 1920x1080x4");
