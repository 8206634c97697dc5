/*
 * Reads the system cursor and, unless a display changer reports a nonzero depth, converts it into
 * the application window's client coordinates.
 */
#include "engine/mouse_position.h"

#include "engine/app_manager.h"
#include "engine/change_display.h"
#include "platform/window.h"

CMousePosition::CMousePosition() : m_Hwnd(CAppManager::GetHWnd()) {}

void CMousePosition::GetPosition(int& x, int& y) {
    if (m_Hidden) {
        x = y = -1;
        return;
    }
    POINT p;
    GetCursorPos(&p);
    CChangeDisplayDDraw* changer = CAppManager::GetChangeDisplay();
    if (!changer || changer->GetDepth() == 0) ScreenToClient(m_Hwnd, &p);
    x = p.x;
    y = p.y;
}

std::uint64_t GetCursorClientPos() {
    POINT p;
    GetCursorPos(&p);
    CChangeDisplayDDraw* changer = CAppManager::GetChangeDisplay();
    if (!changer || changer->GetDepth() == 0) ScreenToClient(CAppManager::GetHWnd(), &p);
    // Both halves are cut to 32 bits, so x = 10 and y = 20 pack as (20 << 32) | 10, and a negative
    // x fills the whole low word.
    return static_cast<std::uint32_t>(p.x) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y)) << 32);
}
