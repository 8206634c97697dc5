#include "game/frame_loop.h"

#include <cstdint>
#include <vector>

#include "engine/app_base.h"
#include "engine/app_manager.h"
#include "engine/frame_limiter.h"
#include "engine/wait_timer.h"
#include "game/resources.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

// A plain test card until the game's scenes draw the picture.
std::vector<std::uint32_t> TestCard() {
    std::vector<std::uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint32_t r = static_cast<std::uint32_t>(x * 255 / 639), g = static_cast<std::uint32_t>(y * 255 / 479);
            pixels[static_cast<std::size_t>(y * 640 + x)] = (r << 16) | (g << 8) | 0x60;
        }
    return pixels;
}

}  // namespace

CFrameLoop::CFrameLoop(CAppBase* app) : m_App(app) { m_App->AddMessageHandler(this); }

CFrameLoop::~CFrameLoop() { m_App->RemoveMessageHandler(this); }

LRESULT CFrameLoop::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDM_EXIT) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return 0;
}

void CFrameLoop::Run(int frameLimit) {
    CFrameLimiter limiter(30);
    CWaitTimer input;
    std::vector<std::uint32_t> card = TestCard();
    while (m_App->PumpMessage()) {
        input.Update();
        limiter.RestartFrameClock();
        limiter.GetFrameClock();
        if (limiter.IsOnTime())
            PresentToWindow(m_App->GetHWnd(), reinterpret_cast<const BYTE*>(card.data()), 640 * 4,
                            EPixelFormat::X8R8G8B8, 640, 480, RECT{0, 0, 640, 480});
        limiter.WaitFrame();
        if (++m_Frames == frameLimit) PostMessageA(m_App->GetHWnd(), WM_CLOSE, 0, 0);
    }
}
