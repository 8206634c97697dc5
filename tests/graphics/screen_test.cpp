/*
 * Exercises the screen under the headless display. SetUp resets the display, and WithScreen builds
 * a CScreen inside a test app's run, pumps its messages and hands both to the test body. HostPixel
 * reads what the display shows and Hash fingerprints the back buffer, so tests can compare what is
 * on screen with what was drawn. The tests cover full-screen depth fallback, mode changes that
 * cost nothing, scaling with side bars, losing and regaining focus, the menu bar in full screen,
 * and drawing and restoring a mouse cursor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app_manager.h"
#include "graphics/mouse_cursor.h"
#include "graphics/screen.h"
#include "platform/direct_draw.h"
#include "platform/headless/headless_backend.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tools/datagen/bmp_writer.h"

namespace {

class Screen : public testing::Test {
protected:
    void SetUp() override { ResetHeadlessDisplay(); }

    template <class F>
    void WithScreen(F body) {
        // The screen lives only for the body, so it is destroyed before Run returns.
        CTestApp app([&](CTestApp& a) {
            CScreen screen;
            a.PumpAll();
            body(a, screen);
        });
        app.Run();
    }
    CTempFolder m_Folder;
};

std::uint32_t HostPixel(int x, int y) {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    // Returns 0xDEAD when there is no host picture, a value none of the checks expects.
    if (!Headless().GetHostPicture(pixels, w, h)) return 0xDEAD;
    return pixels[static_cast<std::size_t>(y * w + x)];
}

std::uint64_t Hash(CSurface* s) {
    // 64-bit FNV-1a over the pixel bytes, reading four bytes per pixel along each pitch-spaced
    // row, so a whole row is covered only on a 32-bit buffer.
    std::uint64_t h = 1469598103934665603ull;
    int w = 0, hh = 0;
    s->GetSize(w, hh);
    s->Lock();
    const BYTE* p = s->GetPixels();
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w * 4; ++x) h = (h ^ p[y * s->GetPitch() + x]) * 1099511628211ull;
    s->Unlock();
    return h;
}

}  // namespace

TEST_F(Screen, FullScreenFallsBackThroughTheOfferedDepths) {
    struct Case {
        std::vector<int> offered;
        int requested;
        int reached;
    };
    // Each case gives the offered depths, the requested depth and the depth reached. A request for
    // 24 climbs to 32 when 16 and 32 are offered and falls to 16 when only 16 is. It stays
    // windowed at 0 when nothing is offered, as does a request for 16 when only 24 is offered, and
    // a request for 0 stays windowed.
    const Case cases[] = {
        {{16, 24, 32}, 24, 24}, {{16, 32}, 24, 32}, {{16}, 24, 16}, {{}, 24, 0}, {{24}, 16, 0}, {{16, 24, 32}, 0, 0},
    };
    for (const Case& c : cases) {
        ResetHeadlessDisplay();
        Headless().SetOfferedDepths(c.offered);
        WithScreen([&](CTestApp& a, CScreen& screen) {
            EXPECT_EQ(screen.SetMode(c.requested), c.reached) << c.requested;
            EXPECT_EQ(IsWindowFullScreen(a.GetHWnd()), c.reached != 0);
            if (c.reached) {
                EXPECT_EQ(screen.GetBackBuffer()->GetBpp(), c.reached);
            }
            // Windowed, the reported depth is 32.
            EXPECT_EQ(GetScreenBitsPerPixel(), c.reached ? c.reached : 32);
            RECT client;
            GetClientRect(a.GetHWnd(), &client);
            // The client area is 640 by 480 in every case.
            EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
        });
    }
}

TEST_F(Screen, TheModeAlreadyInForceChangesNothing) {
    WithScreen([](CTestApp&, CScreen& screen) {
        // The headless tick count measures the mode change: 200 for going to 32 bits, nothing when
        // the mode is already in force.
        DWORD before = GetTickCount();
        EXPECT_EQ(screen.SetMode(0), 0);
        EXPECT_EQ(GetTickCount(), before);
        EXPECT_EQ(screen.SetMode(32), 32);
        EXPECT_EQ(GetTickCount(), before + 200);
        EXPECT_EQ(screen.SetMode(32), 32);
        EXPECT_EQ(GetTickCount(), before + 200);
        screen.SetMode(0);
    });
}

TEST_F(Screen, TheBackBufferIsShownInTheWindowAndScaledInFullScreen) {
    Headless().SetScreenSize(1280, 720);
    WithScreen([](CTestApp& a, CScreen& screen) {
        screen.GetBackBuffer()->Fill(0x0000FF);
        while (!screen.PresentAll()) a.PumpAll();  // the first frame restores
        EXPECT_EQ(HostPixel(0, 0), 0xFF0000u);
        ASSERT_EQ(screen.SetMode(16), 16);
        screen.GetBackBuffer()->Fill(0x0000FF);
        // Each failed present is followed by a refill, since restored surfaces need drawing again.
        for (int i = 0; i < 3 && !screen.PresentAll(); ++i) screen.GetBackBuffer()->Fill(0x0000FF);
        // The 640 by 480 picture scales by 720 / 480 = 1.5 to 960 wide, centred on 1280, so bars
        // of 160 lie on each side and the picture spans x 160 to 1119.
        EXPECT_EQ(HostPixel(100, 360), 0u);         // the bar at the left
        EXPECT_EQ(HostPixel(160, 0), 0xFF0000u);    // the picture's top-left corner
        EXPECT_EQ(HostPixel(1119, 719), 0xFF0000u);
        EXPECT_EQ(HostPixel(1120, 719), 0u);
        screen.SetMode(0);
    });
}

TEST_F(Screen, AltTabInFullScreenMinimisesAndRestoringReturnsToTheDepth) {
    WithScreen([](CTestApp& a, CScreen& screen) {
        ASSERT_EQ(screen.SetMode(24), 24);
        Headless().Focus(false);  // another program took the focus
        a.PumpAll();
        EXPECT_TRUE(IsIconic(a.GetHWnd()));
        // Minimised, the screen reports mode 0, yet it returns to 24 below.
        EXPECT_EQ(screen.GetMode(), 0);
        EXPECT_TRUE(screen.PresentAll());  // minimised: nothing to show
        Headless().Iconify(false);
        Headless().Focus(true);
        a.PumpAll();
        EXPECT_TRUE(screen.PresentAll());  // the return to full screen
        EXPECT_EQ(screen.GetMode(), 24);
        EXPECT_FALSE(screen.PresentAll());  // the surfaces are restored: draw again
        EXPECT_TRUE(screen.PresentAll());
        EXPECT_EQ(screen.GetBackBuffer()->GetBpp(), 24);
        screen.SetMode(0);
    });
}

TEST_F(Screen, InFullScreenTheMenuBarShowsAtTheTopEdge) {
    RegisterMenuResource(101, {{40002, "Exit"}});
    struct CMenuApp : CTestApp {
        using CTestApp::CTestApp;
        void SetupWindowClass(CWindowDesc* desc) override { desc->wc.lpszMenuName = MAKEINTRESOURCEA(101); }
    };
    CMenuApp app([](CTestApp& a) {
        CScreen screen;
        a.PumpAll();
        ASSERT_EQ(screen.SetMode(32), 32);
        // Full screen takes the menu off the window.
        EXPECT_EQ(GetMenu(a.GetHWnd()), nullptr);
        // Spin until the first frame is shown.
        while (!screen.PresentAll()) {
        }
        // The pointer on the top row brings the menu bar up in its own window.
        Headless().MoveMouse(300, 0);
        screen.PresentAll();
        EXPECT_TRUE(a.GetWindow()->IsMenuWindowShown());
        Headless().MoveMouse(300, 10);  // still within the shown bar
        screen.PresentAll();
        EXPECT_TRUE(a.GetWindow()->IsMenuWindowShown());
        Headless().ChooseMenu(40002);
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
        // The chosen command is posted to the menu window, not the game window.
        EXPECT_EQ(m.hwnd, a.GetWindow()->GetMenuWindow());
        Headless().MoveMouse(300, 200);
        screen.PresentAll();
        EXPECT_FALSE(a.GetWindow()->IsMenuWindowShown());
        screen.SetMode(0);
        // Back in a window, the menu is attached again.
        EXPECT_NE(GetMenu(a.GetHWnd()), nullptr);
    });
    app.Run();
}

TEST_F(Screen, ACursorDrawnAndRestoredLeavesTheBackBufferAsItWas) {
    CPicture picture = CPicture::Make(8, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) picture.Set(x, y, (x + y) % 3 ? 0xFFFFFF : 0x00FF00);
    Bytes bmp = CBmpWriter::Build(picture);
    m_Folder.WriteFile("obj/m_000_000.bmp", std::string(bmp.begin(), bmp.end()));
    WithScreen([](CTestApp&, CScreen& screen) {
        CSurface* back = screen.GetBackBuffer();
        // Sixteen 40-pixel stripes in steps of 0x0F0F0F, so any cursor pixel left behind changes
        // the hash.
        for (int i = 0; i < 16; ++i) back->FillRect(static_cast<COLORREF>(i * 0x0F0F0F), i * 40, 0, i * 40 + 40, 480);
        std::uint64_t before = Hash(back);
        // Two frames stacked in the 8 by 16 picture, each 8 by 8.
        CMouseCursor cursor("obj/m_000_000.bmp", 2);
        cursor.SetFrame(1);
        EXPECT_FALSE(Headless().IsCursorVisible());
        // Inside the buffer, past its bottom-right edge and past its top-left, so restoring must
        // also handle clipped rectangles.
        for (POINT p : {POINT{100, 100}, POINT{636, 476}, POINT{-3, -5}}) {
            cursor.SetPosition(back, p.x, p.y);
            cursor.Draw(back);
            if (p.x == 100) {
                EXPECT_NE(Hash(back), before);
            }
            cursor.RestoreBackground(back);
            EXPECT_EQ(Hash(back), before) << p.x;
        }
        EXPECT_TRUE(Headless().IsCursorVisible());  // the last position was outside
        EXPECT_EQ(cursor.GetDestRect(), (RECT{-3, -5, 5, 3}));
        cursor.SetFrame(5);
        // Frame numbers start at 1, and a request past the count stops at the last frame, whose
        // source is the lower half.
        EXPECT_EQ(cursor.GetFrame(), 2);
        EXPECT_EQ(cursor.GetSourceRect(), (RECT{0, 8, 8, 16}));
        cursor.SetFrameCount(0);
        // A count of 0 makes frame 1 cover the whole picture.
        EXPECT_EQ(cursor.GetFrame(), 1);
        EXPECT_EQ(cursor.GetSourceRect(), (RECT{0, 0, 8, 16}));
    });
    EXPECT_TRUE(Headless().IsCursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), 1);  // the count moved back and forth by one at most
}
