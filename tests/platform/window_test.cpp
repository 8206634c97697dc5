/*
 * Checks the Win32-style window calls as served by the headless window system: host events are
 * driven through Headless() and read back as queued messages, key state, cursor position and menu
 * commands. The Window fixture resets the display, registers a class whose procedure records each
 * message in g_Seen before default handling, and creates one visible 640x480 window at (10,20)
 * that every fixture test uses. The WindowMapping and WindowPicture tests call CWindowSystem's
 * static helpers directly and need no window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/direct_draw.h"
#include "platform/encoding.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window.h"
#include "tests/support/test_app.h"

namespace {

// Filled only by RecordingProc, that is by sent or dispatched messages, never by Drain; cleared in
// SetUp so each test sees only its own messages.
std::vector<MSG> g_Seen;

// Forwards to DefWindowProcA after recording, so default handling still runs: the minimise,
// restore and destroy-on-close checks depend on it.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    g_Seen.push_back(m);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Window : public testing::Test {
protected:
    void SetUp() override {
        // Runs before registration so nothing queued or set by an earlier test reaches this one.
        ResetHeadlessDisplay();
        g_Seen.clear();
        WNDCLASSEXA wc;
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = "TestClass";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        // The (10,20) origin is what the cursor test adds to client coordinates: client (100,50)
        // is screen (110,70).
        m_Hwnd = CreateWindowExA(0, "TestClass", "caption", WS_VISIBLE, 10, 20, 640, 480, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(m_Hwnd, nullptr);
    }
    void TearDown() override {
        // The window may already be gone: WM_CLOSE with default handling destroys it.
        if (IsWindow(m_Hwnd)) DestroyWindow(m_Hwnd);
    }
    // Takes every queued message out (dispatching nothing).
    std::vector<MSG> Drain() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) out.push_back(m);
        return out;
    }
    static std::vector<UINT> Kinds(const std::vector<MSG>& messages) {
        std::vector<UINT> kinds;
        for (const auto& m : messages) kinds.push_back(m.message);
        return kinds;
    }
    HWND m_Hwnd = nullptr;
};

}  // namespace

// Each change of state gives WM_SYSCOMMAND, and minimise and restore also give WM_SIZE; maximise
// gives only the command and the close button only WM_CLOSE.
TEST_F(Window, HostEventsBecomeTheMessagesTheEngineExpects) {
    CHeadlessWindowSystem& h = Headless();
    h.Iconify(true);
    h.Iconify(true);  // no change, no message
    h.Iconify(false);
    h.Maximize();
    h.CloseButton();
    auto got = Drain();
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_SYSCOMMAND, SC_MINIMIZE}, {WM_SIZE, SIZE_MINIMIZED}, {WM_SYSCOMMAND, SC_RESTORE},
        {WM_SIZE, SIZE_RESTORED},     {WM_SYSCOMMAND, SC_MAXIMIZE}, {WM_CLOSE, 0},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].first) << i;
        EXPECT_EQ(got[i].wParam, expected[i].second) << i;
    }
    EXPECT_TRUE(IsWindow(m_Hwnd));  // the close button alone never destroys the window
}

// Outside full screen, losing focus gives only WM_ACTIVATE; in full screen it is followed by a
// WM_SYSKEYUP for VK_TAB.
TEST_F(Window, LosingFocusInFullScreenIsReportedAsAltTab) {
    Headless().Focus(true);
    // Discards the activation caused by gaining focus, so only the loss is checked.
    Drain();
    Headless().Focus(false);
    EXPECT_EQ(Kinds(Drain()), std::vector<UINT>{WM_ACTIVATE});
    Headless().Focus(true);
    SetWindowFullScreen(m_Hwnd, true);
    // Discards what refocusing and the switch to full screen queued.
    Drain();
    Headless().Focus(false);
    auto got = Drain();
    ASSERT_EQ(Kinds(got), (std::vector<UINT>{WM_ACTIVATE, WM_SYSKEYUP}));
    EXPECT_EQ(LOWORD(got[0].wParam), WA_INACTIVE);
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(VK_TAB));
}

// Key state changes as messages are taken from the queue, not when the host event arrives: the
// button reads down only after WM_LBUTTONDOWN is removed and up again after WM_LBUTTONUP, and 'A'
// reads down only after WM_KEYDOWN.
TEST_F(Window, TheKeyStateFollowsTheMessagesHandedOut) {
    Headless().MoveMouse(5, 5);
    Headless().Click(1);  // down and up before the program looks
    Headless().KeyDown('A', 'a');
    BYTE keys[256];
    MSG m;
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_LBUTTON] & 0x80, 0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));  // the move
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_LBUTTON] & 0x80, 0x80);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONUP);
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_LBUTTON] & 0x80, 0);
    EXPECT_EQ(GetKeyState('A') & 0x8000, 0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_NE(GetKeyState('A') & 0x8000, 0);
}

// Consecutive moves collapse into one message with the newest position, (3,4); the click ends the
// run, so the move after it stays separate.
TEST_F(Window, ARunOfMouseMovesIsMergedIntoTheNewest) {
    Headless().MoveMouse(1, 1);
    Headless().MoveMouse(2, 2);
    Headless().MoveMouse(3, 4);
    Headless().Click(1);
    Headless().MoveMouse(7, 8);
    auto got = Drain();
    ASSERT_EQ(Kinds(got), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}));
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 4);
    EXPECT_EQ(GET_X_LPARAM(got[3].lParam), 7);
}

// Each key-down carries a character; TranslateMessage queues one WM_CHAR per Shift-JIS byte, two
// for a full-width kana and one for a half-width one, and none (returning FALSE) for a character
// with no Shift-JIS form.
TEST_F(Window, TranslateTurnsTypedCharactersIntoShiftJisBytes) {
    struct Case {
        char32_t character;
        std::vector<WPARAM> bytes;
    };
    const Case cases[] = {{U'a', {'a'}}, {U'\r', {'\r'}}, {U'あ', {0x82, 0xA0}}, {U'ｱ', {0xB1}}, {U'\U0001F600', {}}};
    for (const auto& c : cases) {
        Headless().KeyDown('A', c.character);
        MSG key;
        ASSERT_TRUE(PeekMessageA(&key, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(TranslateMessage(&key), c.bytes.empty() ? FALSE : TRUE);
        std::vector<WPARAM> bytes;
        for (const auto& m : Drain()) {
            EXPECT_EQ(m.message, WM_CHAR);
            bytes.push_back(m.wParam);
        }
        EXPECT_EQ(bytes, c.bytes) << static_cast<unsigned>(c.character);
        // Releases the key and empties the queue so the next case starts clean.
        Headless().KeyUp('A');
        Drain();
    }
}

// Attaching a menu shrinks the client area by kMenuBarHeight. A choice posts WM_COMMAND only for a
// known, enabled item: the first choice counts, the one after graying and the unknown id 12345 do
// not. EnableMenuItem returns the previous state, or -1 for an unknown id.
TEST_F(Window, MenuCommandsArePostedOnlyWhileEnabled) {
    RegisterMenuResource(101, {{40002, Utf8ToSjis("終了(&X)")}, {40004, Utf8ToSjis("システム設定(&S)")}});
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    ASSERT_NE(menu, nullptr);
    RECT before, after;
    GetClientRect(m_Hwnd, &before);
    ASSERT_TRUE(SetMenu(m_Hwnd, menu));
    GetClientRect(m_Hwnd, &after);
    EXPECT_EQ(before.bottom - after.bottom, CHeadlessWindowSystem::kMenuBarHeight);
    Headless().ChooseMenu(40004);
    EXPECT_EQ(EnableMenuItem(menu, 40004, MF_GRAYED), static_cast<int>(MF_ENABLED));
    Headless().ChooseMenu(40004);
    Headless().ChooseMenu(12345);
    auto got = Drain();
    ASSERT_EQ(Kinds(got), std::vector<UINT>{WM_COMMAND});
    EXPECT_EQ(got[0].wParam, 40004u);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_ENABLED), -1);
    SetMenu(m_Hwnd, nullptr);
    DestroyMenu(menu);
}

// Default handling sets and clears the iconic state, and WM_CLOSE destroys the window, so the
// procedure sees exactly WM_CLOSE and then WM_DESTROY.
TEST_F(Window, DefaultHandlingMinimisesRestoresAndDestroys) {
    SendMessageA(m_Hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(m_Hwnd));
    SendMessageA(m_Hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(m_Hwnd));
    g_Seen.clear();
    SendMessageA(m_Hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_Hwnd));
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[1].message, WM_DESTROY);
}

// WM_QUIT, though requested first, comes after the posted WM_USER and carries the exit code 3 in
// wParam.
TEST_F(Window, QuitComesOnlyOnceTheQueueIsEmpty) {
    PostQuitMessage(3);
    PostMessageA(m_Hwnd, WM_USER, 0, 0);
    auto got = Drain();
    ASSERT_EQ(Kinds(got), (std::vector<UINT>{WM_USER, WM_QUIT}));
    EXPECT_EQ(got[1].wParam, 3u);
}

// ShowCursor returns the new counter and the cursor shows while it is zero or more: 0, -1 hidden,
// -2, -1, then 0 visible again.
TEST_F(Window, TheCursorCounterShowsTheCursorAtZeroOrMore) {
    EXPECT_TRUE(Headless().IsCursorVisible());
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(Headless().IsCursorVisible());
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(Headless().IsCursorVisible());
}

// Screen position is client position plus the window origin, (100+10, 50+20); in full screen there
// is no offset.
TEST_F(Window, TheCursorIsReportedInClientCoordinates) {
    Headless().MoveMouse(100, 50);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, (POINT{110, 70}));
    ASSERT_TRUE(ScreenToClient(m_Hwnd, &p));
    EXPECT_EQ(p, (POINT{100, 50}));
    SetWindowFullScreen(m_Hwnd, true);
    GetCursorPos(&p);
    EXPECT_EQ(p, (POINT{100, 50}));  // full screen: the screen is the client
}

// Scale 1.5 for 1280x720: host x 1119 gives (1119-160)/1.5 = 639.3, so 639. Host x 159 gives
// -0.67, so -1: values round down, and bar points land just outside 0..639. y 10 gives 6.67, so 6.
// 1024x768 scales by 1.6 with no bars, so 512 gives 320.
TEST(WindowMapping, HostPointsMapToTheLogicalPictureWithBarsOutside) {
    struct Case {
        int hx, hy, hostW, hostH;
        POINT logical;
    };
    // 1280x720 shows 640x480 at 960x720 with 160-pixel bars left and right.
    const Case cases[] = {
        {0, 0, 640, 480, {0, 0}},         {639, 479, 640, 480, {639, 479}}, {160, 0, 1280, 720, {0, 0}},
        {1119, 719, 1280, 720, {639, 479}}, {159, 10, 1280, 720, {-1, 6}},  {1120, 10, 1280, 720, {640, 6}},
        {512, 384, 1024, 768, {320, 240}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWindowSystem::HostToLogical(c.hx, c.hy, c.hostW, c.hostH, 640, 480), c.logical)
            << c.hx << "," << c.hy << " in " << c.hostW << "x" << c.hostH;
}

// The bars are written as 0 over the host's earlier 0x55 fill. The marked top-left pixel lands at
// x 4..5, y 0..1, which fixes the picture's position and orientation.
TEST(WindowMapping, AScaledPictureKeepsItsAspectBetweenBlackBars) {
    std::vector<std::uint32_t> picture(4 * 3, 0xFFFFFF);
    picture[0] = 0x112233;
    std::vector<std::uint32_t> host(16 * 6, 0x55);
    CWindowSystem::ScalePicture(picture.data(), 4, 3, host.data(), 16, 6);
    // 4x3 into 16x6: drawn 8x6 from x = 4; each source pixel 2x2.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t expected = (x < 4 || x >= 12) ? 0 : ((x < 6 && y < 2) ? 0x112233u : 0xFFFFFFu);
            EXPECT_EQ(host[static_cast<std::size_t>(y * 16 + x)], expected) << x << "," << y;
        }
}

TEST(WindowPicture, EveryDepthConvertsTo32BitPixels) {
    // Pixel x of each row is entry x % 8, written in each format, with what it
    // shows as: 5- and 6-bit channels widen by repeating their top bits.
    struct Entry {
        std::uint16_t p565, p555;
        std::uint32_t rgb;  // the 24- and 32-bit pixel
        std::uint32_t shown565, shown555;
    };
    // Entry 0x8410 as 565 splits into red 10000, green 100000 and blue 10000; repeating the top
    // bits widens them to 0x84, 0x82 and 0x84, which gives 0x848284.
    const Entry entries[] = {
        {0x0000, 0x0000, 0x000000, 0x000000, 0x000000}, {0xFFFF, 0x7FFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {0xF800, 0x7C00, 0xFF0000, 0xFF0000, 0xFF0000}, {0x07E0, 0x03E0, 0x00FF00, 0x00FF00, 0x00FF00},
        {0x001F, 0x001F, 0x0000FF, 0x0000FF, 0x0000FF}, {0x8410, 0x4210, 0x123456, 0x848284, 0x848484},
        {0x0020, 0x0020, 0xABCDEF, 0x000400, 0x000800}, {0x0801, 0x0401, 0x010203, 0x080008, 0x080008},
    };
    // Widths 1 to 19 cover pictures narrower and wider than the eight entries, so each width lines
    // the pixels up with the row ends differently.
    for (int width = 1; width <= 19; ++width) {
        const int height = 2;
        const std::size_t n = static_cast<std::size_t>(width * height);
        std::vector<BYTE> p16(2 * n), p15(2 * n), p24(3 * n), p32(4 * n);
        std::vector<std::uint32_t> want16(n), want15(n), want24(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The entry depends on the column only, so both rows hold the same pixels; a width
            // below 8 uses only the first width entries.
            const Entry& e = entries[(i % static_cast<std::size_t>(width)) % 8];
            p16[2 * i] = static_cast<BYTE>(e.p565), p16[2 * i + 1] = static_cast<BYTE>(e.p565 >> 8);
            p15[2 * i] = static_cast<BYTE>(e.p555), p15[2 * i + 1] = static_cast<BYTE>(e.p555 >> 8);
            std::uint32_t v = e.rgb | 0xAB000000u;  // the fourth byte carries no colour
            for (int k = 0; k < 3; ++k) p24[3 * i + static_cast<std::size_t>(k)] = static_cast<BYTE>(e.rgb >> (8 * k));
            // Bytes are written low first, so a 32-bit pixel in memory is blue, green, red, then
            // the 0xAB byte.
            for (int k = 0; k < 4; ++k) p32[4 * i + static_cast<std::size_t>(k)] = static_cast<BYTE>(v >> (8 * k));
            want16[i] = e.shown565;
            want15[i] = e.shown555;
            want24[i] = e.rgb;
        }
        struct Source {
            const std::vector<BYTE>* pixels;
            EPixelFormat format;
            int bytes;
            const std::vector<std::uint32_t>* want;
        };
        for (const Source& s : {Source{&p16, EPixelFormat::R5G6B5, 2, &want16},
                                Source{&p15, EPixelFormat::X1R5G5B5, 2, &want15},
                                Source{&p24, EPixelFormat::B8G8R8, 3, &want24},
                                Source{&p32, EPixelFormat::X8R8G8B8, 4, &want24}}) {
            // Prefilled so that any pixel ConvertRect leaves unwritten fails the comparison.
            std::vector<std::uint32_t> out(n, 0xDEADBEEF);
            // The source pitch is width * bytes with no padding, the destination pitch is width
            // pixels, and the rect covers the whole picture.
            CWindowSystem::ConvertRect(s.pixels->data(), width * s.bytes, s.format, out.data(), width,
                                       RECT{0, 0, width, height});
            EXPECT_EQ(out, *s.want) << "width " << width << " format " << static_cast<int>(s.format);
        }
    }
}
