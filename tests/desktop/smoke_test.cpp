// Drives the real program on the sample game on an X display (set up by the
// Xvfb test in desktop.cmake; skipped elsewhere): the window titled "Quorvan"
// with its menu bar and first screen, a second copy that leaves at once, the
// menu's settings dialog, full screen from the maximise box, and the close
// box, after which the three save files are there.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// Plays the window manager's part of the maximise box: the window's state
// property gets the two maximised atoms, which the toolkit reports as a
// maximise.
void Maximise(Display* d, Window w) {
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom atoms[2] = {XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                     XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms), 2);
    XFlush(d);
}

int Colours(const Shot& shot) {
    std::vector<unsigned long> all(shot.pixels);
    std::sort(all.begin(), all.end());
    return static_cast<int>(std::unique(all.begin(), all.end()) - all.begin());
}

}  // namespace

TEST(DesktopSmoke, TheGameOpensGoesFullScreenShowsItsSettingsAndSavesWhenClosed) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.smoke_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    const std::string& program = copy.GetPath();
    const std::string shots = GetProgramDir() + "/";
    pid_t game = StartProgram(program, folder.GetPath());
    ASSERT_GT(game, 0);

    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s))
        << "no window titled Quorvan";

    // A second copy leaves at once with status 0, without a window.
    EXPECT_EQ(WaitExit(StartProgram(program, folder.GetPath()), 20s), 0);

    // The first screen: a stand-in card with text, under the menu bar.
    Shot shot;
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = Capture(d, w);
            return shot.width > 0 && shot.At(shot.width / 2, shot.height - 10) != 0;
        },
        10s))
        << "the picture stayed black";
    SaveBmp(shot, shots + "desktop-window.bmp");
    EXPECT_EQ(shot.width, 640);
    int menuHeight = shot.height - 480;
    EXPECT_GE(menuHeight, 10) << "no menu bar above the 640x480 picture";
    if (menuHeight >= 10) {
        int light = 0, dark = 0;
        for (int x = 0; x < 200; ++x) {
            unsigned long p = shot.At(x, menuHeight / 2);
            int sum = static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) + static_cast<int>(p & 0xFF);
            if (sum > 600) ++light;
            if (sum < 300) ++dark;
        }
        EXPECT_GT(light, 100);
        EXPECT_GT(dark, 3);
    }
    EXPECT_GT(Colours(shot), 4);

    // The menu's "システム設定(&S)" by its access key opens the dialog; its
    // close box cancels.
    PressKey(d, w, XK_Alt_L, XK_s);
    Window dialog = 0;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow(d, "システム設定", 200, 150)) != 0; }, 10s))
        << "no settings dialog";
    std::this_thread::sleep_for(500ms);
    Shot box = Capture(d, dialog);
    SaveBmp(box, shots + "desktop-settings.bmp");
    EXPECT_GT(Colours(box), 8);
    SendClose(d, dialog);
    ASSERT_TRUE(WaitFor([&] { return FindWindow(d, "システム設定", 200, 150) == 0; }, 10s));

    // The maximise box: full screen over the whole screen, the picture scaled.
    Maximise(d, w);
    const int screenWidth = DisplayWidth(d, DefaultScreen(d)), screenHeight = DisplayHeight(d, DefaultScreen(d));
    ASSERT_TRUE(WaitFor(
        [&] {
            XWindowAttributes a;
            return XGetWindowAttributes(d, w, &a) && a.width == screenWidth && a.height == screenHeight;
        },
        10s))
        << "the window did not cover the screen";
    std::this_thread::sleep_for(500ms);
    Shot full = Capture(d, w);
    SaveBmp(full, shots + "desktop-fullscreen.bmp");
    EXPECT_GT(Colours(full), 4);
    EXPECT_NE(full.At(full.width / 2, full.height - 10), 0u);

    // The close box asks first; Return answers its default, Yes. The game
    // leaves full screen and saves its files.
    SendClose(d, w);
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = FindWindow(d, "終了確認", 1, 1)) != 0; }, 20s)) << "no close box";
    std::this_thread::sleep_for(300ms);
    PressKey(d, question, 0, XK_Return);
    EXPECT_EQ(WaitExit(game, 20s), 0);
    for (const char* file : {"save/cfg.sav", "save/gdata.sav", "save/sys.sav"})
        EXPECT_TRUE(folder.Exists(file)) << file;
    XCloseDisplay(d);
}
