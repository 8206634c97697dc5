// The desktop's input-method bridge on a real X display (the Xvfb test in
// input_method.cmake; skipped elsewhere): a window of the GTK window system,
// its context opened, and keys typed through XTest. GTK's simple input method
// commits each typed character, which arrives as a composition of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/encoding.h"
#include "platform/imm.h"
#include "platform/window.h"
#include "platform/window_system.h"

// After ours: X11 defines None, Bool and other plain names as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;

LRESULT QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }

Window FindByTitle(Display* d, Window parent, const std::string& title) {
    Window root, up, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
        if (!found) found = FindByTitle(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

struct Seen {
    UINT message = 0;
    WPARAM wParam = 0;
    std::string result;  // UTF-8, for WM_IME_ENDCOMPOSITION
};

class DesktopInputMethod : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QV_SMOKE_DISPLAY")) GTEST_SKIP() << "needs the Xvfb display of the desktop tests";
        m_X = XOpenDisplay(nullptr);
        ASSERT_NE(m_X, nullptr);
        InstallBackend(CreateDesktopBackend());
        ResetWindowSystem();
        WNDCLASSEXA wc;
        wc.lpfnWndProc = &QuietProc;
        wc.lpszClassName = "QvImeDesktop";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        m_Hwnd = CreateWindowExA(0, "QvImeDesktop", "QvImeDesktop", WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(m_Hwnd, nullptr);
        Window xw = 0;
        for (int i = 0; i < 200 && !xw; ++i) {
            Drain();
            xw = FindByTitle(m_X, DefaultRootWindow(m_X), "QvImeDesktop");
            if (!xw) std::this_thread::sleep_for(10ms);
        }
        ASSERT_NE(xw, 0u);
        // GTK maps the window on its own thread: focus it once it is on the screen.
        XWindowAttributes attributes{};
        for (int i = 0; i < 200 && (!XGetWindowAttributes(m_X, xw, &attributes) || attributes.map_state != IsViewable);
             ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(attributes.map_state, IsViewable);
        XSetInputFocus(m_X, xw, RevertToParent, CurrentTime);
        XSync(m_X, False);
        Drain();
    }
    void TearDown() override {
        if (m_Hwnd && IsWindow(m_Hwnd)) DestroyWindow(m_Hwnd);
        ResetWindowSystem();
        InstallBackend(CreateHeadlessBackend());
        if (m_X) XCloseDisplay(m_X);
    }
    void Type(KeySym key) {
        KeyCode code = XKeysymToKeycode(m_X, key);
        XTestFakeKeyEvent(m_X, code, True, 0);
        XTestFakeKeyEvent(m_X, code, False, 0);
        XSync(m_X, False);
    }
    // Hands out messages until one of the kind arrives (or two seconds pass on
    // the X server's side), reading the result at each end of a composition.
    std::vector<Seen> CollectUntil(UINT last, WPARAM lastKey = 0) {
        std::vector<Seen> out;
        auto end = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < end) {
            MSG m;
            if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            Seen s{m.message, m.wParam, ""};
            if (m.message == WM_IME_ENDCOMPOSITION) {
                HIMC context = ImmGetContext(m_Hwnd);
                char buffer[16] = {};
                LONG n = ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer, sizeof buffer);
                s.result = SjisToUtf8(std::string(buffer, static_cast<std::size_t>(n > 0 ? n : 0)));
                ImmReleaseContext(m_Hwnd, context);
            }
            out.push_back(s);
            if (m.message == last && (!lastKey || m.wParam == lastKey)) break;
        }
        return out;
    }
    void Drain() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    static bool Has(const std::vector<Seen>& seen, UINT message, WPARAM wParam) {
        for (const Seen& s : seen)
            if (s.message == message && s.wParam == wParam) return true;
        return false;
    }

    Display* m_X = nullptr;
    HWND m_Hwnd = nullptr;
};

}  // namespace

TEST_F(DesktopInputMethod, TypedKeysGoThroughTheContextOnlyWhileItIsOpen) {
    HIMC context = ImmGetContext(m_Hwnd);
    ASSERT_NE(context, nullptr);

    // Closed: an ordinary key.
    Type(XK_b);
    std::vector<Seen> closed = CollectUntil(WM_KEYUP, 'B');
    EXPECT_TRUE(Has(closed, WM_KEYDOWN, 'B'));

    ASSERT_TRUE(ImmSetOpenStatus(context, TRUE));
    Type(XK_a);
    std::vector<Seen> open = CollectUntil(WM_KEYUP);
    EXPECT_TRUE(Has(open, WM_KEYDOWN, VK_PROCESSKEY));
    EXPECT_FALSE(Has(open, WM_KEYDOWN, 'A'));
    std::vector<UINT> ime;
    std::string result;
    for (const Seen& s : open) {
        if (s.message == WM_IME_STARTCOMPOSITION || s.message == WM_IME_COMPOSITION || s.message == WM_IME_ENDCOMPOSITION)
            ime.push_back(s.message);
        if (s.message == WM_IME_ENDCOMPOSITION) result = s.result;
    }
    EXPECT_EQ(ime, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
    EXPECT_EQ(result, "a");

    // Closed again: keys bypass the input method.
    ASSERT_TRUE(ImmSetOpenStatus(context, FALSE));
    Type(XK_c);
    std::vector<Seen> after = CollectUntil(WM_KEYUP, 'C');
    EXPECT_TRUE(Has(after, WM_KEYDOWN, 'C'));
    EXPECT_FALSE(Has(after, WM_IME_STARTCOMPOSITION, 0));
    ImmReleaseContext(m_Hwnd, context);
}
