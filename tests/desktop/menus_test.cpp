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

#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

using namespace std::chrono_literals;

std::string Title(Display* d, Window w) {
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

Window Find(Display* d, const std::string& title, int minWidth, int minHeight) {
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width >= minWidth && a.height >= minHeight && Title(d, children[i]) == title) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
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
    const unsigned row = (static_cast<unsigned>(shot.width) * 3 + 3) & ~3u;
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
            const unsigned long p = shot.At(x, y);
            line[static_cast<std::size_t>(3 * x)] = static_cast<unsigned char>(p);
            line[static_cast<std::size_t>(3 * x + 1)] = static_cast<unsigned char>(p >> 8);
            line[static_cast<std::size_t>(3 * x + 2)] = static_cast<unsigned char>(p >> 16);
        }
        std::fwrite(line.data(), 1, row, f);
    }
    std::fclose(f);
}

pid_t StartGame(const std::string& program, const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// A click of a mouse button at a point of the 640 x 480 picture (below the menu bar).
void ClickPicture(Display* d, Window w, int menuHeight, int x, int y, unsigned button = 1) {
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y + menuHeight, &sx, &sy, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), sx, sy, 0);
    XSync(d, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(d, button, True, 0);
    XSync(d, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(d, button, False, 0);
    XSync(d, False);
}

bool Near(unsigned long a, unsigned long b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > 12 || cb - ca > 12) return false;
    }
    return true;
}

}  // namespace

TEST(DesktopMenus, ClicksReachTheMainMenuAndTheLoadPage) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "runs under Xvfb (desktop.menus_under_xvfb)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    CTempFolder folder;
    ASSERT_TRUE(demo::WriteSampleGame(folder.GetPath()));
    const std::string shots = GetProgramDir() + "/";
    const pid_t game = StartGame(GetProgramDir() + "/quorvan", folder.GetPath());
    ASSERT_GT(game, 0);
    Window w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = Find(d, "Quorvan", 640, 480)) != 0; }, 20s)) << "no window";
    Shot shot;
    ASSERT_TRUE(WaitFor([&] { return (shot = Capture(d, w)).width > 0 && shot.height >= 480; }, 10s));
    const int menuHeight = shot.height - 480;

    // The "NEW GAME" button's face (its normal row) at (60, 100) shows the main menu.
    const unsigned long newGame = 0x284A7B;
    bool atMenu = false;
    for (int tries = 0; tries < 20 && !atMenu; ++tries) {
        atMenu = WaitFor(
            [&] {
                shot = Capture(d, w);
                return shot.width > 0 && Near(shot.At(60, menuHeight + 100), newGame);
            },
            1500ms);
        if (!atMenu) ClickPicture(d, w, menuHeight, 320, 300);
    }
    ASSERT_TRUE(atMenu) << "the main menu did not appear";
    std::this_thread::sleep_for(2000ms);  // the buttons slide in, locked
    shot = Capture(d, w);
    SaveBmp(shot, shots + "desktop-main-menu.bmp");

    // Its load item opens the load page: the page's "LOAD" mode button is on.
    ClickPicture(d, w, menuHeight, 104, 164);
    const unsigned long loadOn = 0xB37548;
    EXPECT_TRUE(WaitFor(
        [&] {
            shot = Capture(d, w);
            return shot.width > 0 && Near(shot.At(420, menuHeight + 58), loadOn);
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
            return shot.width > 0 && Near(shot.At(60, menuHeight + 100), newGame);
        },
        10s))
        << "no way back to the main menu";
    std::this_thread::sleep_for(2000ms);  // the buttons slide in, locked
    ClickPicture(d, w, menuHeight, 104, 404);
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = Find(d, "終了確認", 1, 1)) != 0; }, 20s)) << "no close question";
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
