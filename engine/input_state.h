// Keyboard and mouse state, polled once a frame. Codes are the virtual keys 0 to
// 255 (1 left, 2 right, 4 middle, 5 and 6 the extra buttons) plus 256 (wheel
// turned forward this frame) and 257 (backward). A query answers 0 up, 1 went
// down since the previous poll, 2 went up, 3 held.
#pragma once

#include "engine/message_handler.h"
#include "engine/timer.h"
#include "platform/wintypes.h"

class CAppWindow;

class CInputBase {
public:
    static constexpr int kWheelForward = 256;
    static constexpr int kWheelBackward = 257;

    virtual ~CInputBase() = default;
    virtual void Update() = 0;
    virtual int GetButton(int code) = 0;
    virtual void Clear() = 0;
    virtual void BlockFor(DWORD ms) = 0;
    virtual void BlockFrames(DWORD frames) = 0;
    virtual bool IsBlocked() = 0;
    virtual bool IsValid() = 0;

    // The names the screens use for the same operations.
    int GetButtonState(int code) { return GetButton(code); }
    void BlockTime(DWORD ms) { BlockFor(ms); }
};

// Two 258-byte states, the one written by the latest poll and the one before.
// The key bytes come from the key-state table of the window layer, which follows
// the messages the pump has handed out; the wheel bytes from WM_MOUSEWHEEL.
class CInputState : public CInputBase, public CMessageHandler {
public:
    // Registers as a message handler of the calling thread's application.
    CInputState();
    ~CInputState() override;
    CInputState(const CInputState&) = delete;
    CInputState& operator=(const CInputState&) = delete;

    // While the window is active: the key table and the wheel into the write
    // state; a pointer outside the client area releases the mouse buttons in
    // both states (and in the key table). Inactive: everything up.
    void Update() override;
    // 0 for a code outside 0..257.
    int GetButton(int code) override;
    void Clear() override;
    void BlockFor(DWORD) override {}
    void BlockFrames(DWORD) override {}
    bool IsBlocked() override { return false; }
    bool IsValid() override { return true; }

    // Notes wheel turns; never consumes.
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr int kStateSize = 258;

    HWND m_Hwnd = nullptr;
    CAppWindow* m_Window = nullptr;
    CTimer m_Timer;
    bool m_WheelForward = false;
    bool m_WheelBackward = false;
    BYTE m_States[2][kStateSize] = {};
    int m_Write = 0;
};
