// Where the pointer is, in client coordinates of the application's logical
// picture (in full screen the screen's coordinates are already those).
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class CMousePosition {
public:
    CMousePosition();
    virtual ~CMousePosition() = default;

    // (-1, -1) while hidden.
    virtual void GetPosition(int& x, int& y);
    virtual void Hide() { m_Hidden = true; }
    virtual void Show() { m_Hidden = false; }

private:
    HWND m_Hwnd = nullptr;
    bool m_Hidden = false;
};

// The pointer in the calling thread's window: x in the low, y in the high 32 bits.
std::uint64_t GetCursorClientPos();
