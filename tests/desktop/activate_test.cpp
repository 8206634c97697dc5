// Another program's window brought to the front: the real program on the
// sample game under Xvfb, covered and unfocused by a window of this test, is
// found by its executable's name, raised above the cover and given the focus.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/gtk/x11_programs.h"
#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"
#include "tests/desktop/x11_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace xkit;

// The position of w among the root's children, bottom first; -1 when absent.
int StackPosition(Display* d, Window w) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int at = -1;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) && children) {
        for (unsigned i = 0; i < count; ++i)
            if (children[i] == w) at = static_cast<int>(i);
        XFree(children);
    }
    return at;
}

bool IsWithin(Display* d, Window w, Window ancestor) {
    while (w && w != DefaultRootWindow(d)) {
        if (w == ancestor) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        w = parent;
    }
    return false;
}

}  // namespace

TEST(DesktopActivate, TheProgramsWindowComesAboveAndTakesTheFocus) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.activate_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TolerateVanishedWindows();
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    EXPECT_FALSE(ActivateX11ProgramWindow("quorvan"));  // not running yet
    const CProgramCopy copy("quorvan");
    ASSERT_FALSE(copy.GetPath().empty());
    const pid_t game = StartProgram(copy.GetPath(), folder.GetPath());
    ASSERT_GT(game, 0);
    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s)) << "no window";
    // The game raises and focuses its own window as it starts; the cover goes
    // up only once that is over, or the game's late raise could land above it.
    ASSERT_TRUE(WaitForFirstPicture(d, w, 60s)) << "the game drew no picture";
    ASSERT_TRUE(WaitFor(
        [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            return IsWithin(d, focus, w);
        },
        20s))
        << "the game's window never took the focus";

    // A window of this test covers the screen and holds the focus.
    Window cover = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1024, 768, 0, 0, 0x203040);
    XMapRaised(d, cover);
    XSync(d, False);
    ASSERT_TRUE(WaitFor(
        [&] {
            XWindowAttributes a;
            return XGetWindowAttributes(d, cover, &a) && a.map_state == IsViewable;
        },
        5s));
    XSetInputFocus(d, cover, RevertToParent, CurrentTime);
    XSync(d, False);
    ASSERT_GT(StackPosition(d, cover), StackPosition(d, w));

    // Neither another name nor this test's own program is found.
    EXPECT_FALSE(ActivateX11ProgramWindow("quorvan2"));
    EXPECT_FALSE(ActivateX11ProgramWindow("qv_test_desktop"));
    EXPECT_GT(StackPosition(d, cover), StackPosition(d, w));

    // Its Windows name finds the program too.
    EXPECT_TRUE(ActivateX11ProgramWindow("quorvan.exe"));
    EXPECT_LT(StackPosition(d, cover), StackPosition(d, w));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    EXPECT_TRUE(IsWithin(d, focus, w)) << "focus on " << focus << ", window " << w;

    XDestroyWindow(d, cover);
    XSync(d, False);
    kill(game, SIGKILL);  // how it ends is not what this test is about
    WaitExit(game, 20s);
    XCloseDisplay(d);
}
