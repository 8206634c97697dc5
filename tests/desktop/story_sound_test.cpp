// The real program on the sample game under Xvfb with SDL's disk audio driver:
// what it plays is written to a file (16-bit stereo at 44,100 Hz, as the
// game opens its device). Through the boot screens to the main menu, then a
// new game: the story's day theme (a C major chord) is heard once the story
// runs, and not before.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"
#include "tests/desktop/x11_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace xkit;

constexpr int kRate = 44100;

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// The left channel of the recording from byte offset on.
std::vector<double> LeftChannel(const std::string& path, std::uintmax_t from, std::uintmax_t to) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{3}));
    std::vector<double> left;
    std::int16_t frame[2];
    for (std::uintmax_t at = from; at + 4 <= to && in.read(reinterpret_cast<char*>(frame), 4); at += 4)
        left.push_back(frame[0]);
    return left;
}

// The amplitude of the tone at hz in samples [begin, begin + n) (Goertzel).
double ToneAmplitude(const std::vector<double>& s, std::size_t begin, std::size_t n, double hz) {
    const double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = begin; i < begin + n; ++i) {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n);
}

// Whether some half second of the samples holds the day theme's E and G.
bool HoldsTheDayTheme(const std::vector<double>& s) {
    const std::size_t n = kRate / 2;
    for (std::size_t begin = 0; begin + n <= s.size(); begin += n / 2)
        if (ToneAmplitude(s, begin, n, 330) > 100 && ToneAmplitude(s, begin, n, 392) > 100) return true;
    return false;
}

}  // namespace

TEST(DesktopStorySound, TheStoryPlaysItsThemeOnceANewGameBegins) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.story_sound_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    const std::string recording = folder.GetPath() + "/audio.raw";
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    StartOptions options;
    options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", recording}};
    const pid_t game = StartProgram(copy.GetPath(), folder.GetPath(), options);
    ASSERT_GT(game, 0);
    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s)) << "no window";
    Shot shot;
    ASSERT_TRUE(WaitFor([&] { return (shot = Capture(d, w)).width > 0 && shot.height >= 480; }, 10s));
    const int menuHeight = shot.height - 480;

    ASSERT_TRUE(ReachMainMenu(d, w, menuHeight)) << "the main menu did not appear";
    // Two seconds of sound while the buttons slide in, locked.
    const std::uintmax_t menuStart = SizeOf(recording);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(recording) >= menuStart + 2 * kRate * 4; }, 20s)) << "no recording";
    const std::uintmax_t story = SizeOf(recording);
    Click(d, w, 104, menuHeight + 116);
    // Eight seconds of the story, its messages moved on by a click a second.
    for (int second = 0; second < 8; ++second) {
        const std::uintmax_t at = SizeOf(recording);
        WaitFor([&] { return SizeOf(recording) >= at + kRate * 4; }, 10s);
        Click(d, w, 320, menuHeight + 200);
    }
    const std::uintmax_t end = SizeOf(recording);

    const std::vector<double> before = LeftChannel(recording, menuStart, story);
    const std::vector<double> after = LeftChannel(recording, story, end);
    EXPECT_FALSE(HoldsTheDayTheme(before));
    EXPECT_TRUE(HoldsTheDayTheme(after));

    // The close box asks; Return answers yes.
    SendClose(d, w);
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = FindWindow(d, "終了確認", 1, 1)) != 0; }, 20s)) << "no close question";
    std::this_thread::sleep_for(300ms);
    PressKey(d, question, 0, XK_Return);
    EXPECT_EQ(WaitExit(game, 20s), 0);
    XCloseDisplay(d);
}
