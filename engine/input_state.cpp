/*
 * Samples input once per Update into two buffers used in turn: Update fills m_States[m_Write] and
 * flips the index, so GetButton compares the previous sample with the latest. Wheel messages
 * arrive at OnMessage, registered with the app manager in the constructor, between samples and
 * show up in slots 256 and 257.
 */
#include "engine/input_state.h"

#include <cstring>

#include "engine/app_interface.h"
#include "engine/app_manager.h"
#include "engine/app_window.h"
#include "platform/window.h"

namespace {
constexpr int kMouseButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
}

CInputState::CInputState() {
    m_Timer.Create();
    CAppManager::AddMessageHandler(this);
    m_Hwnd = CAppManager::GetHWnd();
    if (CAppInterface* app = CAppManager::GetApp()) m_Window = app->GetWindow();
}

CInputState::~CInputState() { CAppManager::RemoveMessageHandler(this); }

void CInputState::Update() {
    if (m_Window && m_Window->IsActive()) {
        BYTE* state = m_States[m_Write];
        if (!GetKeyboardState(state)) std::memset(state, 0, 256);
        state[256] = m_WheelForward ? 0x80 : 0;
        state[257] = m_WheelBackward ? 0x80 : 0;
        POINT p;
        RECT client;
        m_Window->GetClientRect(&client);
        bool inside = GetCursorPos(&p) && ScreenToClient(m_Hwnd, &p) && p.x >= client.left && p.x < client.right &&
                      p.y >= client.top && p.y < client.bottom;
        if (!inside) {
            BYTE keys[256];
            // Outside the client area, mouse buttons are zeroed in both samples and virtual keys 1
            // to 6 in the thread's keyboard state, so a button held outside reads as up.
            for (int vk : kMouseButtons) m_States[0][vk] = m_States[1][vk] = 0;
            if (GetKeyboardState(keys)) {
                for (int vk = 1; vk <= 6; ++vk) keys[vk] = 0;
                SetKeyboardState(keys);
            }
        }
    } else {
        Clear();
    }
    // Each wheel flag lasts a single sample.
    m_WheelForward = m_WheelBackward = false;
    m_Write ^= 1;
}

int CInputState::GetButton(int code) {
    if (code < 0 || code >= kStateSize) return 0;
    if ((code == VK_LBUTTON || code == VK_RBUTTON) && GetSystemMetrics(SM_SWAPBUTTON))
        code = code == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    const BYTE* previous = m_States[m_Write];
    const BYTE* current = m_States[m_Write ^ 1];
    // 2 means held before and 1 held now: 1 is a fresh press, 3 a hold, 2 a release.
    return ((previous[code] & 0x80) ? 2 : 0) | ((current[code] & 0x80) ? 1 : 0);
}

void CInputState::Clear() {
    std::memset(m_States, 0, sizeof(m_States));
    m_Write = 0;
    m_WheelForward = m_WheelBackward = false;
}

LRESULT CInputState::OnMessage(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_MOUSEWHEEL) {
        if (GET_WHEEL_DELTA_WPARAM(wParam) < 0)
            m_WheelBackward = true;
        else
            m_WheelForward = true;
    }
    // Returning 0 leaves the message to later handlers.
    return 0;
}
