// Drives the real program on an X display (set up by the Xvfb test in
// desktop.cmake; skipped elsewhere): the window titled "Quorvan" with its menu
// bar and picture, a second copy that leaves at once, and the close box.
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

pid_t Start(const std::string& program) {
    pid_t pid = fork();
    if (pid == 0) {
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

}  // namespace

TEST(DesktopSmoke, TheWindowShowsItsMenuAndPictureAndAsksBeforeClosing) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.smoke_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    CTempFolder folder;
    const std::string program = GetProgramDir() + "/quorvan";
    pid_t game = Start(program);
    ASSERT_GT(game, 0);

    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(d, "Quorvan", 640, 480)) != 0; }, 20s))
        << "no window titled Quorvan";

    // A second copy leaves at once with status 0, without a window.
    EXPECT_EQ(WaitExit(Start(program), 20s), 0);

    Shot shot;
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = Capture(d, w);
            return shot.width > 0 && shot.At(shot.width / 2, shot.height - 10) != 0;
        },
        10s))
        << "the picture stayed black";
    SaveBmp(shot, GetProgramDir() + "/desktop-smoke.bmp");
    EXPECT_EQ(shot.width, 640);
    int menuHeight = shot.height - 480;
    EXPECT_GE(menuHeight, 10) << "no menu bar above the 640x480 picture";
    // The menu bar: a light strip with darker text in it.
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
    // The picture is not one flat colour.
    std::vector<unsigned long> samples;
    for (int y = menuHeight + 20; y < shot.height; y += 97)
        for (int x = 20; x < shot.width; x += 131) samples.push_back(shot.At(x, y));
    std::sort(samples.begin(), samples.end());
    EXPECT_GT(std::unique(samples.begin(), samples.end()) - samples.begin(), 4);

    // The close button asks first; Return answers its default, Yes.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    Window box = 0;
    ASSERT_TRUE(WaitFor([&] { return (box = FindWindow(d, "終了確認", 1, 1)) != 0; }, 20s)) << "no close box";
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
}
