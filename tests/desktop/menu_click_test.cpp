// The window menu's commands answer a player's ordinary click (the Xvfb test in
// menu_click.cmake; skipped elsewhere): the real program is started, its menu
// items are found in a screenshot of the menu bar, and each is clicked with a
// press of 0.1 s through XTest. "終了(&X)" brings the close box, "システム設定(&S)"
// the settings dialog; both are found by their titles.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"
#include "tests/desktop/x11_kit.h"

using namespace std::chrono_literals;
using namespace xkit;

TEST(DesktopMenuClick, AShortClickOnEachMenuCommandActs) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.menu_click_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    // Windows come and go while they are searched: a request on one that has
    // just gone fails harmlessly instead of ending the test.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    CTempFolder folder;
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    pid_t game = StartProgram(copy.GetPath());
    ASSERT_GT(game, 0);
    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan")) != 0; }, 20s)) << "no window titled Quorvan";

    // The two labels, "終了(X)" then "システム設定(S)", once the bar is drawn.
    XWindowAttributes a{};
    std::vector<std::pair<int, int>> labels;
    ASSERT_TRUE(WaitFor(
        [&] {
            XGetWindowAttributes(d, w, &a);
            labels = MenuLabels(d, w, a.height - 480);
            return labels.size() == 2;
        },
        10s))
        << "menu labels found: " << labels.size();
    const int barMiddle = (a.height - 480) / 2;
    auto clickLabel = [&](int i) { Click(d, w, (labels[i].first + labels[i].second) / 2, barMiddle); };

    clickLabel(0);
    Window box = 0;
    ASSERT_TRUE(WaitFor([&] { return (box = FindWindow(d, "終了確認")) != 0; }, 10s)) << "a click on 終了 did nothing";
    SendClose(d, box);  // answers No: the game goes on
    ASSERT_TRUE(WaitFor([&] { return FindWindow(d, "終了確認") == 0; }, 10s));

    clickLabel(1);
    Window dialog = 0;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow(d, "システム設定")) != 0; }, 10s))
        << "a click on システム設定 did nothing";
    SendClose(d, dialog);  // cancels
    ASSERT_TRUE(WaitFor([&] { return FindWindow(d, "システム設定") == 0; }, 10s));

    // 終了 again, answered Yes with Return: the game ends.
    clickLabel(0);
    ASSERT_TRUE(WaitFor([&] { return (box = FindWindow(d, "終了確認")) != 0; }, 10s)) << "the second click on 終了";
    std::this_thread::sleep_for(300ms);
    XSetInputFocus(d, box, RevertToParent, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(200ms);
    KeyCode enter = XKeysymToKeycode(d, XK_Return);
    XTestFakeKeyEvent(d, enter, True, 0);
    XTestFakeKeyEvent(d, enter, False, 0);
    XFlush(d);
    EXPECT_EQ(WaitExit(game, 20s), 0);
    XCloseDisplay(d);
    XSetErrorHandler(previous);
}
