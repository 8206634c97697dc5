// Drives the real program on the sample game under Xvfb by mouse clicks sent
// through XTest: through the boot screens to the main menu, then its load item
// to the extras menu's load page, with a screenshot of each.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A click of a mouse button at a point of the 640 x 480 picture (below the menu bar).
void ClickPicture(Display* d, Window w, int menuHeight, int x, int y, unsigned button = 1) {
    Click(d, w, x, y + menuHeight, button);
}

}  // namespace

TEST(DesktopMenus, ClicksReachTheMainMenuAndTheLoadPage) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.menus_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    const std::string shots = GetProgramDir() + "/";
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    const pid_t game = StartProgram(copy.GetPath(), folder.GetPath());
    ASSERT_GT(game, 0);
    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s)) << "no window";
    Shot shot;
    ASSERT_TRUE(WaitFor([&] { return (shot = Capture(d, w)).width > 0 && shot.height >= 480; }, 10s));
    const int menuHeight = shot.height - 480;

    // The "NEW GAME" button's face (its normal row) at (60, 100) shows the main menu.
    const unsigned long newGame = 0x284A7B;
    ASSERT_TRUE(ReachMainMenu(d, w, menuHeight)) << "the main menu did not appear";
    std::this_thread::sleep_for(2000ms);  // the buttons slide in, locked
    shot = Capture(d, w);
    SaveBmp(shot, shots + "desktop-main-menu.bmp");

    // Its load item opens the load page: the page's "LOAD" mode button is on.
    ClickPicture(d, w, menuHeight, 104, 164);
    const unsigned long loadOn = 0xB37548;
    EXPECT_TRUE(WaitFor(
        [&] {
            shot = Capture(d, w);
            return shot.width > 0 && NearColour(shot.At(420, menuHeight + 58), loadOn);
        },
        10s))
        << "no load page";
    std::this_thread::sleep_for(1000ms);
    shot = Capture(d, w);
    SaveBmp(shot, shots + "desktop-load-page.bmp");

    // The right button returns to the main menu, whose quit item asks first;
    // Return answers yes and the game ends normally.
    ClickPicture(d, w, menuHeight, 320, 240, 3);
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = Capture(d, w);
            return shot.width > 0 && NearColour(shot.At(60, menuHeight + 100), newGame);
        },
        10s))
        << "no way back to the main menu";
    std::this_thread::sleep_for(2000ms);  // the buttons slide in, locked
    ClickPicture(d, w, menuHeight, 104, 404);
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = FindWindow(d, "終了確認", 1, 1)) != 0; }, 20s)) << "no close question";
    std::this_thread::sleep_for(300ms);
    XSetInputFocus(d, question, RevertToParent, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(200ms);
    const KeyCode enter = XKeysymToKeycode(d, XK_Return);
    XTestFakeKeyEvent(d, enter, True, 0);
    XTestFakeKeyEvent(d, enter, False, 0);
    XFlush(d);
    EXPECT_EQ(WaitExit(game, 20s), 0);
    XCloseDisplay(d);
}
