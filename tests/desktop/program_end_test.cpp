// The real program on the sample game under Xvfb (the test in
// program_end.cmake; skipped elsewhere) ended without the player: by each
// signal that a desktop session or a terminal sends, its sound started on SDL's
// disk driver, and by a frame limit. Either way it leaves as a confirmed close
// does, without a question, with status 0, and writes what it writes at exit
// (save/sys.sav and the other stores).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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
