// The system-settings dialog on a real X display (the Xvfb test in
// settings_dialog.cmake; skipped elsewhere): the GTK window is found by its
// title, its picture saved as "settings_dialog.ppm" and checked, and its close
// box answered, which cancels; Escape cancels too, dropping what was changed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "game/settings_dialog.h"
#include "game/system_settings.h"
#include "platform/backend.h"
#include "tests/support/temp_dir.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/desktop/x11_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace xkit;

}  // namespace

TEST(DesktopSettingsDialog, TheDialogAppearsWithItsControlsAndItsCloseBoxCancels) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
    // The picture goes to the working directory rather than the temporary folder, so it is still
    // there after the test for a person to look at.
    std::string picturePath = (std::filesystem::current_path() / "settings_dialog.ppm").string();
    CTempFolder folder;
    // With the desktop backend installed, the dialog below becomes a real GTK window that the
    // watcher can find on the X display.
    InstallBackend(CreateDesktopBackend());
    CSystemSettings settings;
    settings.SetFolder("C:\\bonus");

    std::atomic<bool> closed{false};
    std::atomic<int> colours{0};
    std::atomic<int> width{0}, height{0};
    // RunSystemSettingsDialog blocks this thread until the dialog closes, so a second thread with
    // its own display connection finds the window, records it and answers its close box.
    std::thread watcher([&] {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        Window w = 0;
        // 200 tries 50 ms apart give the dialog about 10 s to appear.
        for (int tries = 0; tries < 200 && !w; ++tries) {
            w = FindDescendant(d, DefaultRootWindow(d), "システム設定");
            if (!w) std::this_thread::sleep_for(50ms);
        }
        if (w) {
            std::this_thread::sleep_for(500ms);  // let GTK finish its first drawing
            XWindowAttributes attributes{};
            XGetWindowAttributes(d, w, &attributes);
            width = attributes.width;
            height = attributes.height;
            // When XGetImage returns null, colours stays 0 and the colour check below fails.
            if (XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attributes.width),
                                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
                std::set<unsigned long> seen;
                if (FILE* out = std::fopen(picturePath.c_str(), "wb")) {
                    // A binary PPM: the "P6" header with width, height and a maximum of 255, then
                    // three bytes per pixel, row by row.
                    std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
                    for (int y = 0; y < attributes.height; ++y)
                        for (int x = 0; x < attributes.width; ++x) {
                            unsigned long p = XGetPixel(image, x, y);
                            seen.insert(p);
                            // The pixel is read as 24-bit red, green, blue from high byte to low,
                            // and each cast keeps the low 8 bits: 0x284A7B gives 0x28, 0x4A, 0x7B.
                            unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                                    static_cast<unsigned char>(p)};
                            std::fwrite(rgb, 1, 3, out);
                        }
                    std::fclose(out);
                }
                // The number of distinct pixel values in the window, not the number of pixels.
                colours = static_cast<int>(seen.size());
                XDestroyImage(image);
            }
            SendClose(d, w);
            closed = true;
        }
        XCloseDisplay(d);
    });
    // No parent window; the result is only known once the watcher has closed the dialog.
    int result = RunSystemSettingsDialog(nullptr, settings);
    // Joined before the atomics are read, so their values are final.
    watcher.join();
    ASSERT_TRUE(closed);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GT(width.load(), 250);
    EXPECT_GT(height.load(), 200);
    EXPECT_GT(colours.load(), 8);  // text, frames and buttons, not a blank window
    EXPECT_EQ(settings.GetFolder(), "C:\\bonus");
}

TEST(DesktopSettingsDialog, EscapeClosesTheDialogWithoutChanges) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
    CTempFolder folder;
    InstallBackend(CreateDesktopBackend());
    CSystemSettings settings;
    settings.SetFolder("C:\\bonus");
    // Bonus export starts on, so clicking the check box off is a change that Escape must drop.
    settings.SetBonusExport(true);

    std::atomic<bool> found{false}, toggled{false}, closedByEscape{false};
    std::thread watcher([&] {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        Window w = 0;
        WaitFor([&] { return (w = FindDescendant(d, DefaultRootWindow(d), "システム設定")) != 0; }, 10s);
        if (w) {
            found = true;
            std::this_thread::sleep_for(500ms);  // let GTK finish its first drawing
            // The bonus check box (dialog units 15, 64 to 215, 76) clicked off.
            const int x = 30, y = 113;
            const Shot before = Capture(d, w);
            Click(d, w, x, y);
            // Any redraw counts as a toggle, since the whole pixel vectors are compared at an
            // unchanged width.
            toggled = WaitFor(
                [&] {
                    const Shot after = Capture(d, w);
                    return after.width == before.width && after.pixels != before.pixels;
                },
                2s);
            PressKey(d, w, 0, XK_Escape);
            closedByEscape = WaitFor([&] { return FindDescendant(d, DefaultRootWindow(d), "システム設定") == 0; }, 5s);
            // Without a close, RunSystemSettingsDialog would never return and join would wait
            // forever.
            if (!closedByEscape) SendClose(d, w);  // not to hang the test
        }
        XCloseDisplay(d);
    });
    const int result = RunSystemSettingsDialog(nullptr, settings);
    watcher.join();
    ASSERT_TRUE(found);
    EXPECT_TRUE(toggled) << "the click on the check box changed nothing on screen";
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(result, IDCANCEL);
    // Still true: the click that turned the box off was discarded by Escape.
    EXPECT_TRUE(settings.GetBonusExport());
    EXPECT_EQ(settings.GetFolder(), "C:\\bonus");
}
