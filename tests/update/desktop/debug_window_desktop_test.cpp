// The updater's debug window on a real X display (the Xvfb test of
// update.cmake; skipped elsewhere): a log object turns its window on, lines
// come from two threads, and the window "デバッグ表示" (a list box on a thread
// of its own, its GTK widgets on the GTK thread) is found by its title, saved
// as "trevlin_debug_window.bmp" and checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/encoding.h"
#include "platform/window_controls.h"
#include "update/debug_log.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xlib.h>

#include "tests/desktop/x11_kit.h"

using namespace std::chrono_literals;

TEST(TrevlinDebugWindow, ShowsTheLinesOfEveryThreadInItsOwnWindow) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
    InstallBackend(CreateDesktopBackend());
    const std::string picturePath = (std::filesystem::current_path() / "trevlin_debug_window.bmp").string();
    {
        trevlin::CDebugLog log;
        log.EnableDebugWindow();
        HWND list = log.GetWindowApp().GetHWnd();
        ASSERT_NE(list, nullptr);
        log.Output(Utf8ToSjis("一行目：デバッグ表示"));
        std::thread other([&] { log.Output("second line, from another thread"); });
        other.join();
        log.Output("third line");

        int selection = -1;
        std::vector<std::string> lines = GetListBoxLines(list, &selection);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], Utf8ToSjis("一行目：デバッグ表示"));
        EXPECT_EQ(lines[1], "second line, from another thread");
        EXPECT_EQ(selection, 2);  // the newest line is selected

        Display* d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        Window w = 0;
        xkit::Shot shot;
        std::set<unsigned long> colours;
        // The window appears, then its list is drawn: white, black text, the
        // selected line in the highlight colour.
        xkit::WaitFor(
            [&] {
                if (!w) w = xkit::FindDescendant(d, DefaultRootWindow(d), "デバッグ表示");
                if (!w) return false;
                shot = xkit::Capture(d, w);
                colours = std::set<unsigned long>(shot.pixels.begin(), shot.pixels.end());
                return colours.size() >= 3;
            },
            10s);
        ASSERT_NE(w, 0u) << "no window titled デバッグ表示";
        xkit::SaveBmp(shot, picturePath);
        XCloseDisplay(d);
        // Its outer size is its client size here (the host draws the frame).
        EXPECT_EQ(shot.width, 300);
        EXPECT_EQ(shot.height, 150);
        EXPECT_GE(colours.size(), 3u);
        EXPECT_EQ(shot.At(shot.width - 30, shot.height - 5), 0xFFFFFFu);  // below the lines: white
    }
    // Ending the log closed its window and stopped its thread.
}
