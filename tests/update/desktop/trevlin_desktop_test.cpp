// trevlin on a real X display (the Xvfb test of update.cmake; skipped
// elsewhere): qvdata writes an Information.reg that names a dummy installed
// game and the new program beside the tool; trevlin replaces the program and
// its box "修正が完了しました" is found by its caption, saved as
// "trevlin_done.ppm" and checked, then closed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

// Reads _NET_WM_NAME as UTF-8, at most 256 32-bit units; a window without the property gives an
// empty string.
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

// Depth-first search for the first viewable window with the given name; returns 0 when none
// matches and frees each child list.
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
        // A window whose name matches but is not viewable is still searched below.
        if (!found) found = FindByTitle(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// Saves the window as a PPM; the number of colours in it.
int SaveWindow(Display* d, Window w, const std::string& path, int& width, int& height) {
    // Captures the whole window and writes each pixel as bytes taken from bits 16-23, 8-15 and
    // 0-7. Returns the number of distinct pixel values, or 0 when the capture fails.
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, w, &attributes);
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (!image) return 0;
    std::set<unsigned long> seen;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                seen.insert(p);
                unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                        static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, out);
            }
        std::fclose(out);
    }
    XDestroyImage(image);
    return static_cast<int>(seen.size());
}

int RunCommand(const std::string& command) {
    int status = std::system(command.c_str());
    // A child killed by a signal gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(TrevlinDesktop, ReplacesTheInstalledProgramAndSaysSo) {
    if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
    const std::string picturePath = (std::filesystem::current_path() / "trevlin_done.ppm").string();
    const std::string programs = GetProgramDir();
    CTempFolder folder;
    const std::string top = folder.GetPath();
    folder.WriteFile("install/Quorvan.exe", "#!/bin/sh\necho 'Quorvan old'\n");
    ASSERT_EQ(RunCommand("'" + programs + "/qvdata' setupinfo --program work new"), 0);
    ASSERT_EQ(RunCommand("'" + programs + "/qvdata' setupinfo xdg/Mottel/SetupInformation/Information.reg --record "
                  "'Quorvan（アペンドディスク）' '" + top + "/install' '" + top + "/install/Quorvan.exe' ''"),
              0);

    std::atomic<int> exitCode{-2};
    // The tool blocks until its box is closed, so it runs on a thread; -2 means still running, and
    // polling stops early if the tool exits without showing a box.
    std::thread tool([&] {
        exitCode = RunCommand("cd '" + top + "/work' && XDG_DATA_HOME='" + top + "/xdg' '" + programs + "/trevlin'");
    });
    std::atomic<int> colours{0};
    int width = 0, height = 0;
    bool found = false;
    if (Display* d = XOpenDisplay(nullptr)) {
        Window w = 0;
        // At most 200 tries of 50 ms, about ten seconds.
        for (int tries = 0; tries < 200 && !w && exitCode == -2; ++tries) {
            w = FindByTitle(d, DefaultRootWindow(d), "確認");
            if (!w) std::this_thread::sleep_for(50ms);
        }
        if (w) {
            found = true;
            std::this_thread::sleep_for(500ms);  // let GTK finish its first drawing
            colours = SaveWindow(d, w, picturePath, width, height);
            // The box is closed with a WM_DELETE_WINDOW protocol message, the way a window manager
            // asks.
            XEvent close{};
            close.xclient.type = ClientMessage;
            close.xclient.window = w;
            close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
            close.xclient.format = 32;
            close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
            close.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, w, False, NoEventMask, &close);
            XFlush(d);
        }
        XCloseDisplay(d);
    }
    // Joined only after the close was sent, since the tool waits on its box.
    tool.join();
    ASSERT_TRUE(found) << "no box titled 確認";
    EXPECT_EQ(exitCode, 0);
    // The installed program now holds the new content.
    EXPECT_EQ(folder.ReadFile("install/Quorvan.exe"), "#!/bin/sh\necho 'Quorvan new'\n");
    EXPECT_GT(width, 100);
    EXPECT_GT(height, 50);
    EXPECT_GT(colours.load(), 8);  // an icon, text and a button, not a blank window
}
