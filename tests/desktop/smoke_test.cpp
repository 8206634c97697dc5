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

#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

using namespace std::chrono_literals;

std::string WindowTitle(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// A viewable top-level window with that title and at least that size.
Window FindWindow(Display* d, const std::string& title, int minWidth, int minHeight) {
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width < minWidth || a.height < minHeight) continue;
        if (WindowTitle(d, children[i]) == title) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;  // 0xRRGGBB
    unsigned long At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Shot Capture(Display* d, Window w) {
    Shot shot;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return shot;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (!image) return shot;
    shot.width = a.width;
    shot.height = a.height;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) shot.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

void SaveBmp(const Shot& shot, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    unsigned row = (static_cast<unsigned>(shot.width) * 3 + 3) & ~3u;
    unsigned char header[54] = {'B', 'M'};
    auto put = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(2, 54 + row * static_cast<unsigned>(shot.height));
    put(10, 54);
    put(14, 40);
    put(18, static_cast<unsigned>(shot.width));
    put(22, static_cast<unsigned>(shot.height));
    header[26] = 1;
    header[28] = 24;
    std::fwrite(header, 1, 54, f);
    std::vector<unsigned char> line(row, 0);
    for (int y = shot.height - 1; y >= 0; --y) {
        for (int x = 0; x < shot.width; ++x) {
            unsigned long p = shot.At(x, y);
            line[static_cast<std::size_t>(3 * x)] = static_cast<unsigned char>(p);
            line[static_cast<std::size_t>(3 * x + 1)] = static_cast<unsigned char>(p >> 8);
            line[static_cast<std::size_t>(3 * x + 2)] = static_cast<unsigned char>(p >> 16);
        }
        std::fwrite(line.data(), 1, row, f);
    }
    std::fclose(f);
}

pid_t Start(const std::string& program, const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        // GTK's libraries keep caches for the life of the process; under the
        // sanitizers those are not this program's leaks.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the process has not ended within the limit (it is then killed).
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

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

void SendClose(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

void Key(Display* d, Window focus, KeySym modifier, KeySym key) {
    XSetInputFocus(d, focus, RevertToParent, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(200ms);
    KeyCode m = modifier ? XKeysymToKeycode(d, modifier) : 0;
    KeyCode k = XKeysymToKeycode(d, key);
    if (m) XTestFakeKeyEvent(d, m, True, 0);
    XTestFakeKeyEvent(d, k, True, 0);
    XTestFakeKeyEvent(d, k, False, 0);
    if (m) XTestFakeKeyEvent(d, m, False, 0);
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
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    const std::string program = GetProgramDir() + "/quorvan";
    const std::string shots = GetProgramDir() + "/";
    pid_t game = Start(program, folder.GetPath());
    ASSERT_GT(game, 0);

    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s))
        << "no window titled Quorvan";

    // A second copy leaves at once with status 0, without a window.
    EXPECT_EQ(WaitExit(Start(program, folder.GetPath()), 20s), 0);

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
    Key(d, w, XK_Alt_L, XK_s);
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
    Key(d, question, 0, XK_Return);
    EXPECT_EQ(WaitExit(game, 20s), 0);
    for (const char* file : {"save/cfg.sav", "save/gdata.sav", "save/sys.sav"})
        EXPECT_TRUE(folder.Exists(file)) << file;
    XCloseDisplay(d);
}
