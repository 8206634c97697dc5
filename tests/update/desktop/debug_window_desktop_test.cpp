// The updater's debug window on a real X display (the Xvfb test of
// update.cmake; skipped elsewhere): a log object turns its window on, lines
// come from two threads, and the window "デバッグ表示" (a list box on a thread
// of its own, its GTK widgets on the GTK thread) is found by its title, saved
// as "trevlin_debug_window.ppm" and checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/encoding.h"
#include "platform/window_controls.h"
#include "tools/update/debug_log.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

std::string NetName(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

Window FindByTitle(Display* d, Window parent, const std::string& title) {
    Window root, up, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes attributes{};
        if (NetName(d, children[i]) == title && XGetWindowAttributes(d, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        if (!found) found = FindByTitle(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

struct SShot {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    unsigned long At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; }
};

SShot Grab(Display* d, Window w) {
    SShot shot;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, w, &attributes)) return shot;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return shot;
}

void SavePpm(const SShot& shot, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "P6\n%d %d\n255\n", shot.width, shot.height);
    for (unsigned long p : shot.pixels) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

}  // namespace

TEST(TrevlinDebugWindow, ShowsTheLinesOfEveryThreadInItsOwnWindow) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
    InstallBackend(CreateDesktopBackend());
    const std::string picturePath = (std::filesystem::current_path() / "trevlin_debug_window.ppm").string();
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
        SShot shot;
        std::set<unsigned long> colours;
        // The window appears, then its list is drawn: white, black text, the
        // selected line in the highlight colour.
        for (int tries = 0; tries < 200 && colours.size() < 3; ++tries) {
            if (!w) w = FindByTitle(d, DefaultRootWindow(d), "デバッグ表示");
            if (w) {
                shot = Grab(d, w);
                colours.clear();
                for (unsigned long p : shot.pixels) colours.insert(p & 0xFFFFFF);
            }
            if (colours.size() < 3) std::this_thread::sleep_for(50ms);
        }
        ASSERT_NE(w, 0u) << "no window titled デバッグ表示";
        SavePpm(shot, picturePath);
        XCloseDisplay(d);
        // Its outer size is its client size here (the host draws the frame).
        EXPECT_EQ(shot.width, 300);
        EXPECT_EQ(shot.height, 150);
        EXPECT_GE(colours.size(), 3u);
        EXPECT_EQ(shot.At(shot.width - 30, shot.height - 5), 0xFFFFFFu);  // below the lines: white
    }
    // Ending the log closed its window and stopped its thread.
}
