// The real program on the sample game under Xvfb with SDL's disk audio driver:
// what it plays is written to a file (16-bit stereo at 44,100 Hz, as the
// game opens its device). Through the boot screens to the main menu, then a
// new game read line by line: the story's theme plays on across its lines and
// gives way to the next one in a cross-fade of 0.8 s.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/choice_list_scene.h"
#include "game/system_config.h"
#include "tests/support/program_copy.h"
#include "tests/support/sound_kit.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/story_sounds.h"
#include "tools/datagen/demo/tunes.h"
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

// The level of a theme in each step of the recording: the weaker of its
// drone's two tones, over 200 ms with a Hann window (so that another theme's
// tone 44 Hz away hardly leaks in), every 100 ms.
constexpr std::size_t kStep = kRate / 10;
constexpr std::size_t kSpan = kRate / 5;

std::vector<double> ThemeLevels(const std::vector<double>& s, double a, double b) {
    const std::vector<double> window = HannWindow(kSpan);
    std::vector<double> levels;
    for (std::size_t begin = 0; begin + kSpan <= s.size(); begin += kStep)
        levels.push_back(std::min(ToneLevel(s, kRate, begin, window, a), ToneLevel(s, kRate, begin, window, b)));
    return levels;
}

// A theme's steady level: the median of the steps in which it stands above
// half its loudest.
double Steady(std::vector<double> levels) {
    const double top = *std::max_element(levels.begin(), levels.end());
    std::vector<double> high;
    for (double v : levels)
        if (v >= top / 2) high.push_back(v);
    std::sort(high.begin(), high.end());
    return high.empty() ? 0 : high[high.size() / 2];
}

std::size_t CountFiles(const std::string& folder) {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) ++n;
    return n;
}

}  // namespace

// The prologue as a player reads it, one click a line (text shown whole),
// the first entry of each choice taken: its first three lines play the day
// theme, the fourth begins the interlude, the seventh the day theme again,
// the eleventh the interlude again.
TEST(DesktopStorySound, TheThemePlaysOnAcrossTheLinesAndGivesWayWithinItsFade) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.story_sound_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    // The options with text shown whole at once, so that each click is a line.
    {
        std::string bytes;
        for (int i = 0; i < CSystemConfig::kCount; ++i) {
            auto v = static_cast<std::uint32_t>(i == CSystemConfig::kTextSpeed ? 2 : CSystemConfig::GetDefault(i));
            for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(v >> (8 * k)));
        }
        folder.WriteFile("save/cfg.sav", bytes);
    }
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
    const std::uintmax_t menuStart = SizeOf(recording);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(recording) >= menuStart + 2 * kRate * 4; }, 20s)) << "no recording";
    const std::uintmax_t story = SizeOf(recording);
    Click(d, w, 104, menuHeight + 116);
    // Three seconds for the story to begin, then a click every 1.4 seconds
    // where the choice list shows its first entry (a line moves on wherever
    // it is clicked).
    auto waitAudio = [&](std::uintmax_t bytes) {
        const std::uintmax_t at = SizeOf(recording);
        WaitFor([&] { return SizeOf(recording) >= at + bytes; }, 10s);
    };
    waitAudio(3 * kRate * 4);
    // The steps at which the player clicked, and whether a choice list was up.
    std::vector<std::size_t> clicks;
    std::vector<bool> choices;
    auto stepAt = [&](std::uintmax_t bytes) { return static_cast<std::size_t>((bytes - story) / 4 / kStep); };
    for (int click = 0; click < 18; ++click) {
        const Shot now = Capture(d, w);
        // The first entry's white frame at both ends, its face between.
        const int x = CChoiceListScene::kRowX, y = menuHeight + CChoiceListScene::kFirstRowY + 20;
        const bool entry = now.width > x + 300 && now.height > y && NearColour(now.At(x, y), 0xF0F0F0) &&
                           NearColour(now.At(x + 299, y), 0xF0F0F0) &&
                           (NearColour(now.At(x + 290, y), 0x304870) || NearColour(now.At(x + 290, y), 0x5070A8) ||
                            NearColour(now.At(x + 290, y), 0x8098D0));
        choices.push_back(entry);
        clicks.push_back(stepAt(SizeOf(recording)));
        Click(d, w, CChoiceListScene::kRowX + 60, menuHeight + CChoiceListScene::kFirstRowY + 12);
        waitAudio(kRate * 4 * 14 / 10);
    }
    const std::uintmax_t end = SizeOf(recording);
    // While a choice list is up the story's sounds stand lower (they fade
    // down as it opens and up again over 0.8 s once it is answered): from the
    // click that ended the line before it to a second after its answer.
    std::vector<bool> chosen(stepAt(end) + 1, false);
    for (std::size_t k = 1; k < clicks.size(); ++k)
        if (choices[k])
            for (std::size_t i = clicks[k - 1]; i < chosen.size() && i <= clicks[k] + 12; ++i) chosen[i] = true;
    EXPECT_GE(std::count(choices.begin(), choices.end(), true), 2) << "no choice list was answered";

    const std::vector<double> heard = LeftChannel(recording, story, end);
    // Each theme is heard by its drone, two tones that no other theme sounds.
    double dayHz[2] = {}, interludeHz[2] = {};
    ASSERT_TRUE(demo::TuneDrone(demo::StoryTune(demo::story_sounds::kDay), dayHz));
    ASSERT_TRUE(demo::TuneDrone(demo::StoryTune(demo::story_sounds::kInterlude), interludeHz));
    const std::vector<double> day = ThemeLevels(heard, dayHz[0], dayHz[1]);
    const std::vector<double> interlude = ThemeLevels(heard, interludeHz[0], interludeHz[1]);
    ASSERT_FALSE(day.empty());
    const double steady[2] = {Steady(day), Steady(interlude)};
    ASSERT_GT(steady[0], 100) << "the day theme is not heard";
    ASSERT_GT(steady[1], 100) << "the interlude is not heard";
    const std::vector<double>* level[2] = {&day, &interlude};
    auto relative = [&](int theme, std::size_t i) { return (*level[theme])[i] / steady[theme]; };

    // From the moment the day theme stands to the last click, the theme that
    // plays never falls more than 6 dB below its steady level, unless the
    // other theme takes over: the two cross-fade in 0.8 s, so the other one
    // reaches half its level within 0.8 s of the moment the first falls below
    // half (0.4 to 0.6 s later as the 200 ms analysis window hears it), and
    // the first has gone below a tenth by then.
    std::size_t i = 0;
    while (i < day.size() && relative(0, i) < 0.5) ++i;
    ASSERT_LT(i, day.size());
    constexpr std::size_t kFadeSteps = 8;
    const std::size_t last = std::min(day.size(), clicks.back());
    int playing = 0, changes = 0;
    for (; i < last; ++i) {
        if ((i < chosen.size() && chosen[i]) || relative(playing, i) >= 0.5) continue;
        const int other = 1 - playing;
        std::size_t j = i;
        while (j < day.size() && j <= i + kFadeSteps && relative(other, j) < 0.5) ++j;
        if (j < day.size() && j <= i + kFadeSteps) {
            const std::size_t after = std::min(day.size() - 1, i + kFadeSteps);
            EXPECT_LT(relative(playing, after), 0.1) << "theme " << playing << " still plays at " << after / 10.0 << " s";
            playing = other;
            ++changes;
            i = j;
            continue;
        }
        ADD_FAILURE() << "theme " << playing << " falls to " << 20 * std::log10(relative(playing, i)) << " dB at "
                      << i / 10.0 << " s";
    }
    EXPECT_GE(changes, 3);

    SendClose(d, w);
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = FindWindow(d, "終了確認", 1, 1)) != 0; }, 20s)) << "no close question";
    std::this_thread::sleep_for(300ms);
    PressKey(d, question, 0, XK_Return);
    EXPECT_EQ(WaitExit(game, 20s), 0);
    XCloseDisplay(d);
    // Each line read leaves its read record: at least ten lines were heard.
    EXPECT_GE(CountFiles(folder.GetPath() + "/save/read"), 10u);
}
