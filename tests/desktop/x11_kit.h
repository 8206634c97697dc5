// Small helpers of the desktop tests on a real X display: windows found by
// title, screenshots, clicks and keys sent through XTest, and the program
// started and awaited as a child process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// After the project's own headers: X11 defines None, Bool and other plain names as macros.
#include <X11/Xlib.h>

namespace xkit {

// Makes X errors about windows that vanished (a window closed while the tree
// is walked or captured) harmless for this process instead of ending it; any
// other error is printed and ends it as before. For tests that watch another
// process's windows, not for those that run a toolkit in this one.
void TolerateVanishedWindows();

// The window's "_NET_WM_NAME" (UTF-8), empty when it has none.
std::string WindowTitle(Display* d, Window w);

// A viewable top-level window with that title and at least that size, or 0.
Window FindWindow(Display* d, const std::string& title, int minWidth = 0, int minHeight = 0);

// A viewable window with that title anywhere below parent, or 0.
Window FindDescendant(Display* d, Window parent, const std::string& title);

// Polls done every 50 ms until it holds or the limit passes; its last answer.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;  // 0xRRGGBB
    unsigned long At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The window's whole picture; empty when it cannot be read.
Shot Capture(Display* d, Window w);

// Writes the shot as a 24-bit BMP (bottom-up rows).
void SaveBmp(const Shot& shot, const std::string& path);

// How a program is started: its arguments, variables added to its
// environment, and whether the sanitizers' leak check stays on (with the
// full unwinder, so that the suppressions of tests/lsan/ match).
struct StartOptions {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    bool leakCheck = false;
};

// Starts the program as a child, in folder unless that is empty, by default
// with the sanitizers' leak check off (GTK keeps caches for the life of the process).
pid_t StartProgram(const std::string& program, const std::string& folder = "", const StartOptions& options = {});

// The exit status, -2 when the process did not exit normally, or -1 when it
// has not ended within the limit (it is then killed).
int WaitExit(pid_t pid, std::chrono::milliseconds limit);

// A click of a mouse button at a point of the window: pressed for 0.1 s, as a player clicks.
void Click(Display* d, Window w, int x, int y, unsigned button = 1);

// A key (with a modifier unless that is 0) pressed and released, the focus
// given to the window first.
void PressKey(Display* d, Window focus, KeySym modifier, KeySym key);

// The close box: WM_DELETE_WINDOW as the window manager sends it.
void SendClose(Display* d, Window w);

// Whether two 0xRRGGBB colours differ by at most 12 in each channel.
bool NearColour(unsigned long a, unsigned long b);

// Clicks through the sample game's boot screens until its main menu shows (the
// "NEW GAME" button's face at (60, 100) of the picture, below the menu bar of
// menuHeight rows); false when it does not within 20 tries.
bool ReachMainMenu(Display* d, Window w, int menuHeight);

// The horizontal extents of the menu bar's labels: runs of columns holding dark
// text pixels, split where at least 10 columns hold none.
std::vector<std::pair<int, int>> MenuLabels(Display* d, Window w, int barHeight);

// Waits until the game's 640x480 picture (the bottom rows of the window) shows
// anything but black: the program has drawn its first frame.
bool WaitForFirstPicture(Display* d, Window w, std::chrono::milliseconds limit);

}  // namespace xkit
