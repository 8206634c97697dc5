/*
 * Drives a real X display through Xlib and XTest for the desktop tests. Windows are found by their
 * _NET_WM_NAME, and Capture copies a window into a row-major Shot of 0xRRGGBB values that
 * MenuLabels, WaitForFirstPicture and ReachMainMenu scan. Input arrives as XTest events at root
 * coordinates. The program under test is started with fork and execv and reaped by WaitExit, and
 * WaitFor is the polling loop beneath the picture checks and WaitExit.
 */
#include "tests/desktop/x11_kit.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace xkit {

using namespace std::chrono_literals;

namespace {

// Returning lets the process go on, so a request on a vanished window just fails back to its
// caller with a zero status or a null image, which FindWindow, FindDescendant and Capture check;
// any other error still ends the process with code 1.
int TolerantErrorHandler(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch) return 0;
    char text[256] = {};
    XGetErrorText(d, e->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, e->request_code);
    std::exit(1);
}

}  // namespace

void TolerateVanishedWindows() { XSetErrorHandler(&TolerantErrorHandler); }

// The length 1024 counts 32-bit units, so at most 4096 bytes are read and a longer title comes
// back cut; a missing property, or one of another type, gives an empty string.
std::string WindowTitle(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Only the root's direct children are tried, bottom to top as XQueryTree lists them, and the first
// one that is viewable, at least the given size and titled exactly title wins.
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

// Depth-first: each child is tested before its own subtree is searched, and the subtrees of
// unmapped windows are searched too, though a match must itself be viewable.
Window FindDescendant(Display* d, Window parent, const std::string& title) {
    Window root, up, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a{};
        if (WindowTitle(d, children[i]) == title && XGetWindowAttributes(d, children[i], &a) &&
            a.map_state == IsViewable)
            found = children[i];
        if (!found) found = FindDescendant(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// done is asked once more after the deadline, so a condition that turned true during the last
// sleep still counts and a zero limit makes exactly one call.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// A column counts as ink when a dark pixel lies in rows 2 to barHeight - 3, clear of the bar's
// edges. gap starts at 1000 so the first ink column opens a label, and later ink opens a new one
// only after 10 or more blank columns: ink in columns 5-20 and 31-40 gives (5,20),(31,40), while
// 5-20 and 27-40 gives (5,40).
std::vector<std::pair<int, int>> MenuLabels(Display* d, Window w, int barHeight) {
    std::vector<std::pair<int, int>> labels;
    const Shot bar = Capture(d, w);
    if (barHeight < 4 || bar.height < barHeight) return labels;
    int gap = 1000;
    for (int x = 0; x < bar.width; ++x) {
        bool ink = false;
        for (int y = 2; y < barHeight - 2 && !ink; ++y) {
            const unsigned long p = bar.At(x, y);
            // 0x636363 sums to 297 and is dark; 0x646464 sums to 300 and is not.
            ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
        }
        if (ink) {
            if (gap >= 10) labels.push_back({x, x});
            labels.back().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return labels;
}

// Samples every 8th pixel of the bottom 480 rows and left 640 columns; any non-black sample ends
// the wait, while a smaller or unreadable window keeps it waiting.
bool WaitForFirstPicture(Display* d, Window w, std::chrono::milliseconds limit) {
    return WaitFor(
        [&] {
            const Shot shot = Capture(d, w);
            if (shot.width < 640 || shot.height < 480) return false;
            for (int y = shot.height - 480; y < shot.height; y += 8)
                for (int x = 0; x < 640; x += 8)
                    if (shot.At(x, y) != 0) return true;
            return false;
        },
        limit);
}

// An unreadable window or a failed XGetImage leaves the Shot 0x0, which each caller here treats as
// a miss.
Shot Capture(Display* d, Window w) {
    Shot shot;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return shot;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (!image) return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.pixels.reserve(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) shot.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

void SaveBmp(const Shot& shot, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    // BMP rows are padded to a multiple of 4 bytes: width 10 needs 30 bytes and gets 32, and the
    // padding bytes are never written, so they stay zero.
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

pid_t StartProgram(const std::string& program, const std::string& folder, const StartOptions& options) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // With ASAN_OPTIONS=abort_on_error=1 and no leak check, the child gets
    // abort_on_error=1:detect_leaks=0.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // The leak check takes full stacks: the suppressions name frames deep in
    // libraries built without frame pointers.
    asan += std::string(asan.empty() ? "" : ":") +
            (options.leakCheck ? "detect_leaks=1:fast_unwind_on_malloc=0" : "detect_leaks=0");
    pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the parent's atexit handlers and stdio buffers; 126 (chdir failed) and 127
        // (execv failed) become WaitExit's answer.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        // Applied after ASAN_OPTIONS, so an entry of that name replaces the computed value.
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Exit codes run from 0 to 255, so they never clash with -1 or -2; a killed child is still reaped
// with a blocking waitpid, so it leaves no zombie.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Each XSync gets an event handled before the pause, so the program sees the pointer arrive, the
// button held about 100 ms, then the release; the whole click takes about 0.2 s.
void Click(Display* d, Window w, int x, int y, unsigned button) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, 0);
    XSync(d, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(d, button, True, 0);
    XSync(d, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(d, button, False, 0);
    XSync(d, False);
}

// Focus gets 200 ms to take effect before any key, since key events go to the focused window; the
// modifier is pressed before the key and released after it.
void PressKey(Display* d, Window focus, KeySym modifier, KeySym key) {
    XSetInputFocus(d, focus, RevertToParent, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(200ms);
    const KeyCode m = modifier ? XKeysymToKeycode(d, modifier) : 0;
    const KeyCode k = XKeysymToKeycode(d, key);
    if (m) XTestFakeKeyEvent(d, m, True, 0);
    XTestFakeKeyEvent(d, k, True, 0);
    XTestFakeKeyEvent(d, k, False, 0);
    if (m) XTestFakeKeyEvent(d, m, False, 0);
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

// Compares channel by channel: 0x102030 and 0x1C2030 differ by 12 in red and are near, while
// 0x1D2030 is not.
bool NearColour(unsigned long a, unsigned long b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > 12 || cb - ca > 12) return false;
    }
    return true;
}

// Each of up to 20 rounds waits 1.5 s for the sample point and otherwise clicks past the screen
// shown. Both points sit menuHeight rows lower because the picture starts below the bar, and
// twenty misses take about 34 s.
bool ReachMainMenu(Display* d, Window w, int menuHeight) {
    const unsigned long newGame = 0x284A7B;
    for (int tries = 0; tries < 20; ++tries) {
        const bool atMenu = WaitFor(
            [&] {
                const Shot shot = Capture(d, w);
                return shot.width > 60 && shot.height > menuHeight + 100 &&
                       NearColour(shot.At(60, menuHeight + 100), newGame);
            },
            1500ms);
        if (atMenu) return true;
        Click(d, w, 320, menuHeight + 300);
    }
    return false;
}

}  // namespace xkit
