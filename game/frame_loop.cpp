/*
 * Runs a test loop that has no scenes. The constructor registers the loop as a message handler and
 * the destructor removes it. Run creates its own screen, input, cursor and a 30-frame limiter,
 * draws colour bars, and presents them with the cursor on each on-time frame. OnMessage handles
 * the menu's commands and, only while Run's screen exists, switches between window and full
 * screen.
 */
#include "game/frame_loop.h"

#include "engine/app_base.h"
#include "engine/app_manager.h"
#include "engine/frame_limiter.h"
#include "engine/mouse_position.h"
#include "engine/wait_timer.h"
#include "game/resources.h"
#include "game/settings_dialog.h"
#include "game/system_settings.h"
#include "graphics/mouse_cursor.h"
#include "graphics/screen.h"
#include "platform/direct_draw.h"
#include "platform/window.h"

namespace {

// Colour bars until the game's scenes draw the picture.
void DrawTestCard(CSurfaceBase* target) {
    constexpr COLORREF bars[] = {RGB(192, 192, 192), RGB(192, 192, 0), RGB(0, 192, 192), RGB(0, 192, 0),
                                 RGB(192, 0, 192),   RGB(192, 0, 0),   RGB(0, 0, 192),   RGB(16, 16, 16)};
    // The top 400 rows hold eight bars, each 80 pixels wide; the bottom 80 rows hold a grey ramp
    // of 0, 36, 72 up to 255.
    for (int i = 0; i < 8; ++i) target->FillRect(bars[i], i * 80, 0, i * 80 + 80, 400);
    for (int i = 0; i < 8; ++i) {
        BYTE v = static_cast<BYTE>(i * 255 / 7);
        target->FillRect(RGB(v, v, v), i * 80, 400, i * 80 + 80, 480);
    }
}

}  // namespace

CFrameLoop::CFrameLoop(CAppBase* app) : m_App(app) { m_App->AddMessageHandler(this); }

CFrameLoop::~CFrameLoop() { m_App->RemoveMessageHandler(this); }

LRESULT CFrameLoop::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDM_EXIT) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDM_SYSTEM_SETTINGS) {
        if (CSystemSettings* settings = GetSystemSettings()) RunSystemSettingsDialog(hwnd, *settings);
        return 0;
    }
    // m_Screen is set only inside Run, so outside it system commands go unhandled.
    if (msg != WM_SYSCOMMAND || !m_Screen) return 0;
    // Maximising goes to full screen at the desktop's depth; restoring comes back.
    if ((wParam & 0xFFF0) == SC_MAXIMIZE && m_Screen->GetMode() == 0) {
        m_Screen->SetMode(GetScreenBitsPerPixel());
        return 1;
    }
    // A restore while minimised keeps full screen.
    if ((wParam & 0xFFF0) == SC_RESTORE && m_Screen->GetMode() != 0 && !m_App->GetWindow()->IsMinimized()) {
        m_Screen->SetMode(0);
        return 1;
    }
    return 0;
}

void CFrameLoop::Run(int frameLimit) {
    CScreen screen;
    CWaitTimer input;
    CMousePosition position;
    CMouseCursor cursor("obj/m_000_000.bmp", 2);
    cursor.SetFrame(1);
    // The pointer refers to a local screen and is cleared before that screen is destroyed.
    m_Screen = &screen;
    CFrameLimiter limiter(30);
    CSurface* back = screen.GetBackBuffer();
    DrawTestCard(back);
    while (m_App->PumpMessage()) {
        input.Update();
        limiter.RestartFrameClock();
        limiter.GetFrameClock();
        if (limiter.IsOnTime()) {
            int x = 0, y = 0;
            position.GetPosition(x, y);
            cursor.SetPosition(back, x, y);
            cursor.Draw(back);
            // After a present the cursor's background is put back so it leaves no trail; after a
            // failed present the bars are drawn again.
            if (screen.PresentAll())
                cursor.RestoreBackground(back);
            else
                DrawTestCard(back);
        }
        limiter.WaitFrame();
        // The count is at least 1 here, so a limit of 0 never matches; the count is not reset
        // between runs.
        if (++m_Frames == frameLimit) PostMessageA(m_App->GetHWnd(), WM_CLOSE, 0, 0);
    }
    // Full screen is left before the screen object is destroyed.
    if (screen.GetMode() != 0) screen.SetMode(0);
    m_Screen = nullptr;
}
