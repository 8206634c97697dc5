// The real program on the sample game under Xvfb (the test in
// program_end.cmake; skipped elsewhere) ended without the player: by each
// signal that a desktop session or a terminal sends, its sound started on SDL's
// disk driver, also while a modal box is open, and by a frame limit. Either way
// it leaves as a confirmed close does, without a question, with status 0, and
// writes what it writes at exit (save/sys.sav and the other stores).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"
#include "tests/desktop/x11_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace xkit;

const char* const kStoreFiles[] = {"save/sys.sav", "save/cfg.sav", "save/gdata.sav"};

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// The bonus-export switch of save/sys.sav (offset 272), or -1 when unreadable.
int BonusExportSwitch(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != 344) return -1;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[272 + i]);
    return static_cast<int>(value);
}

}  // namespace

TEST(DesktopProgramEnd, EachEndSignalClosesTheGameAndItsFilesAreWritten) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.program_end_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        CTempFolder folder;
        ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
        const std::string sound = folder.GetPath() + "/sound.raw";
        StartOptions options;
        options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound}};
        const pid_t game = StartProgram(copy.GetPath(), folder.GetPath(), options);
        ASSERT_GT(game, 0);
        Window w = 0;
        ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s)) << "no window";
        // The sound device runs: the disk driver's file grows.
        ASSERT_TRUE(WaitFor([&] { return SizeOf(sound) > 0; }, 10s)) << "the sound did not start";
        ASSERT_FALSE(folder.Exists("save/sys.sav"));  // written at exit only

        ASSERT_EQ(kill(game, number), 0);
        EXPECT_EQ(WaitExit(game, 20s), 0);
        EXPECT_TRUE(WaitFor([&] { return FindWindow(d, "終了確認", 1, 1) == 0; }, 1s)) << "a question was asked";
        for (const char* file : kStoreFiles) EXPECT_TRUE(folder.Exists(file)) << file;
    }
    XCloseDisplay(d);
}

TEST(DesktopProgramEnd, AFrameLimitClosesTheGameWithoutAsking) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.program_end_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    StartOptions options;
    options.args = {"--frames", "30"};
    const pid_t game = StartProgram(copy.GetPath(), folder.GetPath(), options);
    ASSERT_GT(game, 0);
    bool asked = false;
    int raw = 0;
    // Watched until it ends: a question on the way would hold it.
    const bool ended = WaitFor(
        [&] {
            asked = asked || FindWindow(d, "終了確認", 1, 1) != 0;
            return asked || waitpid(game, &raw, WNOHANG) == game;
        },
        20s);
    const bool exited = ended && !asked;
    if (!exited) WaitExit(game, 0ms);  // ends it
    EXPECT_FALSE(asked) << "the quit question was asked";
    ASSERT_TRUE(exited);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    for (const char* file : kStoreFiles) EXPECT_TRUE(folder.Exists(file)) << file;
    XCloseDisplay(d);
}

// A session that ends does not wait for a player to answer: SIGTERM while the
// quit question or the settings dialog is open closes the box as its No or
// Cancel (the dialog's edit dropped) and the game ends at once, as on any end
// signal, without asking again.
TEST(DesktopProgramEnd, AnEndSignalClosesAnOpenBoxAndTheGameEnds) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.program_end_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());

    // How each box is opened over the game's window w, and what is done in it.
    struct Case {
        const char* title;
        std::function<void(Window w, int barHeight)> open;
        std::function<bool(Window box)> edit;
    };
    const Case cases[] = {
        {"終了確認", [&](Window w, int) { SendClose(d, w); }, nullptr},
        {"システム設定",
         [&](Window w, int barHeight) {
             std::vector<std::pair<int, int>> labels;
             // "終了(X)" then "システム設定(S)", once the bar is drawn.
             if (!WaitFor([&] { return (labels = MenuLabels(d, w, barHeight)).size() == 2; }, 10s)) return;
             Click(d, w, (labels[1].first + labels[1].second) / 2, barHeight / 2);
         },
         [&](Window box) {
             // The bonus-export check box (checked in a fresh game) clicked off.
             Shot before;
             if (!WaitFor([&] { return (before = Capture(d, box)).width > 0; }, 5s)) return false;
             Click(d, box, 30, 113);
             return WaitFor([&] { return Capture(d, box).pixels != before.pixels; }, 5s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CTempFolder folder;
        ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
        StartOptions options;
        options.env = {{"SDL_AUDIODRIVER", "dummy"}};
        const pid_t game = StartProgram(copy.GetPath(), folder.GetPath(), options);
        ASSERT_GT(game, 0);
        Window w = 0;
        Shot shot;
        ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s)) << "no window";
        ASSERT_TRUE(WaitFor([&] { return (shot = Capture(d, w)).height >= 480; }, 10s));
        c.open(w, shot.height - 480);
        Window box = 0;
        const bool opened = WaitFor([&] { return (box = FindWindow(d, c.title)) != 0; }, 10s);
        const bool edited = opened && (!c.edit || c.edit(box));

        ASSERT_EQ(kill(game, SIGTERM), 0);
        // A bound, not a pause: the game is polled until it ends.
        const int status = WaitExit(game, 2s);
        ASSERT_TRUE(opened) << "the box did not open";
        ASSERT_TRUE(edited) << "the click in the box changed nothing on screen";
        EXPECT_EQ(status, 0) << "not ended within 2 s with status 0";
        for (const char* file : kStoreFiles) EXPECT_TRUE(folder.Exists(file)) << file;
        EXPECT_EQ(BonusExportSwitch(folder.GetPath() + "/save/sys.sav"), 1) << "sys.sav missing, or the dialog's edit kept";
    }
    XCloseDisplay(d);
}
