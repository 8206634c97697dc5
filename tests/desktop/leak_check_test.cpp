// The sanitizer build of the real program on the sample game under Xvfb (the
// test in leak_check.cmake; skipped in other builds), with its leak check on
// and its sound started: played for a few screens and closed from the close
// box, it exits with status 0, so nothing it allocated is lost at exit but the
// libraries' one-time start-up allocations named in tests/lsan/. It runs as a
// desktop session starts the program: on a session bus, with the accessibility
// bridge on, so that the suppressions are those of a desktop run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/desktop/x11_kit.h"

#if defined(__SANITIZE_ADDRESS__)
#define QV_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_LEAK_CHECKED 1
#endif
#endif

namespace {

using namespace std::chrono_literals;
using namespace xkit;

}  // namespace

TEST(DesktopLeakCheck, TheSanitizedProgramPlayedAndClosedExitsWithZero) {
#ifndef QV_LEAK_CHECKED
    GTEST_SKIP() << "the leak check runs in the sanitizer build";
#endif
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.leak_check_under_xvfb)";
    // As a desktop session runs it: the accessibility bridge on, a session bus
    // to reach (the test's own, from dbus-run-session). Without one, libdbus
    // would fork a bus launcher for the bridge and the sound library.
    ASSERT_EQ(std::getenv("NO_AT_BRIDGE"), nullptr) << "the accessibility bridge is part of the check";
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "runs on a session bus (dbus-run-session)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    StartOptions options;
    options.leakCheck = true;
    options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", folder.GetPath() + "/sound.raw"}};
    const pid_t game = StartProgram(copy.GetPath(), folder.GetPath(), options);
    ASSERT_GT(game, 0);
    // A failed step leaves no game running behind it.
    bool waited = false;
    const std::unique_ptr<void, std::function<void(void*)>> reaper(&waited, [&](void*) {
        if (!waited) WaitExit(game, 0ms);
    });
    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 60s)) << "no window";

    // The sanitized program starts slowly (each allocation records its whole
    // stack): its first picture is awaited before it is played, so that the
    // clicks and the close reach a running game.
    const bool drawn = WaitForFirstPicture(d, w, 90s);
    ASSERT_TRUE(drawn) << "the game drew no picture";

    // A few screens on: clicks through the boot screens towards the menu.
    for (int i = 0; i < 5; ++i) {
        Click(d, w, 320, 300);
        std::this_thread::sleep_for(1s);
    }
    // The close box asks first; Return answers its default, Yes.
    SendClose(d, w);
    Window question = 0;
    const bool asked = WaitFor([&] { return (question = FindWindow(d, "終了確認", 1, 1)) != 0; }, 60s);
    if (!asked) SaveBmp(Capture(d, w), GetProgramDir() + "/desktop-leak-check.bmp");
    ASSERT_TRUE(asked) << "no close box (the window: desktop-leak-check.bmp)";
    std::this_thread::sleep_for(300ms);
    PressKey(d, question, 0, XK_Return);
    waited = true;
    EXPECT_EQ(WaitExit(game, 60s), 0) << "a leak report or a sanitizer error ends the program otherwise";
    XCloseDisplay(d);
}
