// Display-mode changers of the framework's full-screen windows: one through
// the display settings (kind 1 of GetKind), one through the DirectDraw object
// of the calling thread's window (kind 2), which uses the former when that
// window has none. A change pauses 100 ms before and 200 ms after.
#pragma once

#include "platform/wintypes.h"

namespace trevlin {

class CDirectDraw;

class CChangeDisplay {
public:
    virtual ~CChangeDisplay() = default;
    // bits 0: back to the desktop's mode.
    virtual bool ChangeDisplay(int width, int height, int bits) = 0;
    virtual bool IsModeSupported(int width, int height, int bits) = 0;
    virtual bool Reset() = 0;
    virtual bool IsChanged() = 0;
    virtual int GetKind() = 0;
};

class CChangeDisplayWin32API : public CChangeDisplay {
public:
    ~CChangeDisplayWin32API() override;
    bool ChangeDisplay(int width, int height, int bits) override;
    bool IsModeSupported(int width, int height, int bits) override;
    bool Reset() override;
    bool IsChanged() override { return m_Changed; }
    int GetKind() override { return 1; }

private:
    bool m_Changed = false;
};

class CChangeDisplayDDraw : public CChangeDisplay {
public:
    CChangeDisplayDDraw();
    ~CChangeDisplayDDraw() override;
    bool ChangeDisplay(int width, int height, int bits) override;
    bool IsModeSupported(int width, int height, int bits) override;
    bool Reset() override;
    bool IsChanged() override;
    int GetKind() override { return 2; }
    bool UsesDirectDraw() const { return m_DirectDraw != nullptr; }

private:
    // The window's device is still the manager's.
    bool _IsRegistered();

    HWND m_Window = nullptr;
    CDirectDraw* m_DirectDraw = nullptr;
    bool m_Changed = false;
    CChangeDisplayWin32API m_Fallback;
};

}  // namespace trevlin
