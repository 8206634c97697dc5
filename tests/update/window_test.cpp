// The framework's windows on the headless window layer: subclassed system
// controls, hooks, input-method detach, and full screen by system command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/display_settings.h"
#include "platform/headless/headless_window_system.h"
#include "platform/system.h"
#include "platform/window_controls.h"
#include "update/full_screen_window.h"
#include "update/window.h"

using namespace trevlin;

namespace {

// Records every message it is given and returns 7 for the one in swallow, 0 for the rest; the
// tests below show that a nonzero return ends dispatch and becomes SendMessageA's result.
struct CRecordingHook : CMessageHook {
    std::vector<UINT> seen;
    UINT swallow = 0;
    LRESULT OnMessage(HWND, UINT msg, WPARAM, LPARAM) override {
        seen.push_back(msg);
        return msg == swallow ? 7 : 0;
    }
};

// The window object's own handler for user messages: it returns 1 only for WM_USER + 5, and that
// value is enough to keep the message from the hooks.
struct CRecordingWindow : CWindow {
    std::vector<UINT> seen;
    LRESULT OnUserMessage(HWND, UINT msg, WPARAM, LPARAM) override {
        seen.push_back(msg);
        return msg == WM_USER + 5 ? 1 : 0;
    }
};

// A 640 by 480 description in which the size is the client area, because m_ClientSize is set,
// passed through BindWindowDesc before it is returned.
CWindowDesc Describe(const char* className, DWORD style = 0) {
    CWindowDesc desc;
    desc.m_ClassName = className;
    desc.m_Title = "test";
    desc.m_Style = style;
    desc.m_Width = 640;
    desc.m_Height = 480;
    desc.m_ClientSize = true;
    BindWindowDesc(desc);
    return desc;
}

}  // namespace

TEST(UpdateWindow, AnEditControlIsSubclassedAndItsMessagesMeetTheObjectFirst) {
    CRecordingWindow window;
    // "EDIT" is a system control class, so Create subclasses it, and the control's own procedure
    // still runs behind the object and its hooks.
    ASSERT_TRUE(window.Create(Describe("EDIT")));
    EXPECT_TRUE(window.IsSubclassed());
    HWND hwnd = window.GetHWnd();
    CRecordingHook hook;
    window.AddHook(&hook);

    // Nobody handles it: the control's own procedure sets the text.
    SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("first"));
    // GetTitle reads back the text that the control's own procedure stored.
    EXPECT_EQ(window.GetTitle(), "first");
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen.back(), WM_SETTEXT);
    EXPECT_EQ(hook.seen.back(), WM_SETTEXT);

    // A hook that handles it keeps it from the control.
    hook.swallow = WM_SETTEXT;
    // The hook returns 7 for WM_SETTEXT, so SendMessageA returns 7 and the control never sees
    // "second".
    EXPECT_EQ(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second")), 7);
    EXPECT_EQ(window.GetTitle(), "first");

    // The object itself comes before the hooks.
    std::size_t hooked = hook.seen.size();
    // OnUserMessage returns 1, so no hook is called and hook.seen keeps its size.
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 5, 0, 0), 1);
    EXPECT_EQ(hook.seen.size(), hooked);
    window.Destroy();
    // Destroy destroys the system window as well, not only the object's link to it.
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(UpdateWindow, HooksRunInOrderAndRemoveTakesEveryCopy) {
    CMessageHookList list;
    CRecordingHook a, b;
    b.swallow = WM_USER;
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    // Order a, b, a: a sees WM_USER and returns 0, b returns 7, and dispatch stops there, so the
    // second entry for a is never called.
    EXPECT_EQ(list.Dispatch(nullptr, WM_USER, 0, 0, nullptr, false), 7);
    EXPECT_EQ(a.seen.size(), 1u);  // the copy after b is not reached
    // Remove drops both entries for a, so the next message reaches only b, which returns 0 for
    // WM_USER + 1.
    list.Remove(&a);
    EXPECT_EQ(list.Dispatch(nullptr, WM_USER + 1, 0, 0, nullptr, false), 0);
    EXPECT_EQ(a.seen.size(), 1u);
}

TEST(UpdateWindow, ARegisteredClassWindowDetachesTheInputMethodForItsLife) {
    CWindow window;
    // This class name is not a system control, so Create registers it, as GetClassInfoExA shows,
    // and does not subclass.
    ASSERT_TRUE(window.Create(Describe("UpdateWindowTest")));
    EXPECT_FALSE(window.IsSubclassed());
    HWND hwnd = window.GetHWnd();
    WNDCLASSEXA wc;
    EXPECT_TRUE(GetClassInfoExA(nullptr, "UpdateWindowTest", &wc));
    // Detached: the window holds no context now.
    EXPECT_EQ(ImmAssociateContext(hwnd, nullptr), nullptr);
    EXPECT_NE(window.GetImeDetach(), nullptr);
    // A second Create replaces the first window.
    ASSERT_TRUE(window.Create(Describe("UpdateWindowTest")));
    EXPECT_FALSE(IsWindow(hwnd));
}

namespace {

class FullScreenFixture : public testing::Test {
protected:
    // Each test starts at the default display settings, with the headless layer offering 16, 24
    // and 32 bits and the desktop at 32, and a window that has a caption, a system menu and a
    // minimise box.
    void SetUp() override {
        ResetDisplay();
        ChangeDisplaySettingsA(nullptr, 0);
        GetHeadlessWindowSystem()->SetOfferedDepths({16, 24, 32});
        GetHeadlessWindowSystem()->SetDesktopDepth(32);
        ASSERT_TRUE(m_Window.Create(Describe("UpdateFullScreen", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)));
        m_Window.SetDisplayChangerKind(0);
    }
    void Command(WPARAM command) { SendMessageA(m_Window.GetHWnd(), WM_SYSCOMMAND, command, 0); }
    // WM_MOUSEMOVE carries y in the high word and x in the low word, so MouseAt(3) sends x 5, y 3.
    void MouseAt(int y) { SendMessageA(m_Window.GetHWnd(), WM_MOUSEMOVE, 0, static_cast<LPARAM>(y) << 16 | 5); }
    CFullScreenWindow m_Window;
};

}  // namespace

TEST_F(FullScreenFixture, MaximiseGoesFullScreenAndMinimiseComesBackToTheSameDepth) {
    CRecordingHook hook;
    m_Window.AddHook(&hook);
    DWORD before = timeGetTime();
    Command(SC_MAXIMIZE);
    // The switch to full screen takes at least 300 ms of timeGetTime.
    EXPECT_GE(timeGetTime() - before, 300u);
    // With no depth chosen yet, maximising goes full screen at 32 bits, which here is both the
    // desktop depth and the highest depth offered.
    EXPECT_EQ(m_Window.GetFullScreenDepth(), 32);
    EXPECT_TRUE(m_Window.IsFullScreen());
    EXPECT_TRUE(IsWindowFullScreen(m_Window.GetHWnd()));
    // The window handles SC_MAXIMIZE itself before any hook is called, so the hook records
    // nothing.
    EXPECT_TRUE(hook.seen.empty());  // handled before the hooks

    // Depth 0 leaves full screen, and 16 then enters it at 16 bits; 16 is the depth that the later
    // maximise returns to.
    ASSERT_TRUE(m_Window.SetFullScreen(0));
    ASSERT_TRUE(m_Window.SetFullScreen(16));
    // Minimising from full screen drops back to windowed and iconifies the window, and the next
    // maximise brings back the depth that was in use, 16, and the display settings report 16 as
    // well.
    Command(SC_MINIMIZE);
    EXPECT_EQ(m_Window.GetFullScreenDepth(), 0);
    EXPECT_FALSE(IsWindowFullScreen(m_Window.GetHWnd()));
    EXPECT_TRUE(m_Window.IsIconic());
    Command(SC_MAXIMIZE);
    EXPECT_EQ(m_Window.GetFullScreenDepth(), 16);
    EXPECT_EQ(GetDisplaySettingsDepth(), 16);

    // Restore in full screen leaves it.
    Command(SC_RESTORE);
    EXPECT_EQ(m_Window.GetFullScreenDepth(), 0);
    EXPECT_FALSE(m_Window.IsFullScreen());
    m_Window.RemoveHook(&hook);
}

TEST_F(FullScreenFixture, AnUnofferedDepthFailsAndStaysWindowed) {
    // 8 bits is not in the offered list, so the call fails and the window stays windowed;
    // IsFullScreenCapable gives the same answer per depth.
    EXPECT_FALSE(m_Window.SetFullScreen(8));
    EXPECT_EQ(m_Window.GetFullScreenDepth(), 0);
    EXPECT_FALSE(m_Window.IsFullScreen());
    EXPECT_TRUE(m_Window.IsFullScreenCapable(24));
    EXPECT_FALSE(m_Window.IsFullScreenCapable(8));
}

TEST_F(FullScreenFixture, TheMenuStripDropsInAtTheTopEdge) {
    MouseAt(0);
    // The strip appears only in full screen and only with the pointer at y 0; y 3 is not close
    // enough.
    EXPECT_FALSE(m_Window.IsMenuStripShown());  // windowed: no strip
    ASSERT_TRUE(m_Window.SetFullScreen(32));
    MouseAt(3);
    EXPECT_FALSE(m_Window.IsMenuStripShown());
    MouseAt(0);
    ASSERT_TRUE(m_Window.IsMenuStripShown());
    HWND strip = m_Window.GetMenuStrip();
    ASSERT_TRUE(IsWindow(strip));
    // The strip's clicks are the main window's: a close from it is forwarded.
    CRecordingHook hook;
    m_Window.AddHook(&hook);
    // A click on the strip reaches the main window's hooks, so the strip passes its clicks on to
    // the main window.
    SendMessageA(strip, WM_LBUTTONDOWN, 0, 0);
    ASSERT_FALSE(hook.seen.empty());
    EXPECT_EQ(hook.seen.back(), WM_LBUTTONDOWN);
    m_Window.RemoveHook(&hook);
    // Moving down to y 400 hides the strip by destroying its window, not just hiding it.
    MouseAt(400);
    EXPECT_FALSE(m_Window.IsMenuStripShown());
    EXPECT_FALSE(IsWindow(strip));

    // Once the strip is disabled, the top edge no longer brings it up.
    m_Window.SetMenuStripDisabled(true);
    MouseAt(0);
    EXPECT_FALSE(m_Window.IsMenuStripShown());
}

TEST_F(FullScreenFixture, TheFadeWindowCoversTheScreen) {
    // The fade window spans the full screen width, and destroying the main window destroys the
    // fade window too.
    m_Window.ShowFade(true);
    HWND fade = m_Window.GetFadeWindow();
    ASSERT_TRUE(IsWindow(fade));
    RECT r{};
    GetWindowRect(fade, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    m_Window.Destroy();
    EXPECT_FALSE(IsWindow(fade));
}
