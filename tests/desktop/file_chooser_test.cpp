// The file chooser on a real X display (the Xvfb test in file_chooser.cmake;
// skipped elsewhere): asked for from a thread of the test, shown by the GTK
// thread, found by its title and saved as "file_chooser_save.bmp". Return
// takes the offered name, to which the default extension is added; the close
// box cancels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/encoding.h"
#include "platform/file_chooser.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/desktop/x11_kit.h"

namespace {

using namespace std::chrono_literals;

// The part of the window that lies on the screen, read from the root window
// (GTK's dialogs draw their shadows beyond the screen's edge, where a window
// cannot be read).
xkit::Shot CaptureOnScreen(Display* d, Window w) {
    xkit::Shot shot;
    XWindowAttributes a{};
    Window child = 0;
    int x = 0, y = 0;
    Window root = DefaultRootWindow(d);
    if (!XGetWindowAttributes(d, w, &a) || !XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child)) return shot;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + a.width, DisplayWidth(d, DefaultScreen(d)));
    const int bottom = std::min(y + a.height, DisplayHeight(d, DefaultScreen(d)));
    if (right <= left || bottom <= top) return shot;
    XImage* image = XGetImage(d, root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = right - left;
    shot.height = bottom - top;
    for (int row = 0; row < shot.height; ++row)
        for (int column = 0; column < shot.width; ++column)
            shot.pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

// Finds the chooser, saves its picture, then answers it.
void Answer(const std::string& title, bool pressReturn, const std::string& picture, std::atomic<int>& colours) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    Window w = 0;
    xkit::WaitFor([&] { return (w = xkit::FindDescendant(d, DefaultRootWindow(d), title)) != 0; }, 10s);
    if (w) {
        xkit::Shot shot;
        // Drawn once it shows more than a plain background.
        xkit::WaitFor(
            [&] {
                shot = CaptureOnScreen(d, w);
                std::set<unsigned long> seen(shot.pixels.begin(), shot.pixels.end());
                colours = static_cast<int>(seen.size());
                return colours > 8;
            },
            5s);
        if (!picture.empty()) xkit::SaveBmp(shot, picture);
        if (pressReturn) {
            XSetInputFocus(d, w, RevertToParent, CurrentTime);
            KeyCode code = XKeysymToKeycode(d, XK_Return);
            XTestFakeKeyEvent(d, code, True, 0);
            XTestFakeKeyEvent(d, code, False, 0);
            XSync(d, False);
        } else {
            xkit::SendClose(d, w);
        }
    }
    XCloseDisplay(d);
}

}  // namespace

TEST(DesktopFileChooser, ReturnSavesUnderTheOfferedNameAndTheCloseBoxCancels) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
    const std::string picturePath = (std::filesystem::current_path() / "file_chooser_save.bmp").string();
    InstallBackend(CreateDesktopBackend());
    CTempFolder folder;
    const std::string engineFolder = HostToEnginePath(folder.GetPath());

    SFileChooserRequest save;
    save.save = true;
    save.filter = std::string("Text\0*.txt\0All\0*.*\0", 20);
    save.defaultExtension = "txt";
    save.initialFolder = engineFolder;
    save.initialFile = "first";
    save.title = Utf8ToSjis("保存先のテスト");
    std::atomic<int> colours{0};
    std::thread answer([&] {
        Answer("保存先のテスト", true, picturePath, colours);
    });
    std::string chosen;
    bool saved = ChooseFile(nullptr, save, chosen);
    answer.join();
    EXPECT_GT(colours.load(), 8);  // a chooser was drawn, not a blank window
    ASSERT_TRUE(saved);
    EXPECT_EQ(chosen, engineFolder + "\\first.txt");

    SFileChooserRequest open;
    open.filter = save.filter;
    open.initialFolder = engineFolder;
    open.title = Utf8ToSjis("開くファイルのテスト");
    std::atomic<int> unused{0};
    std::thread cancel([&] { Answer("開くファイルのテスト", false, "", unused); });
    std::string none = "unchanged";
    EXPECT_FALSE(ChooseFile(nullptr, open, none));
    cancel.join();
    EXPECT_EQ(none, "unchanged");
    InstallBackend(CreateHeadlessBackend());
}
