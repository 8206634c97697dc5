// The framework's DirectDraw objects: `CDirectDraw` (one display device with
// its clipper, bound to one window), `CDirectDrawManager` (at most one device
// per window, process-wide) and the device's clipper holder. Failures are
// reported as DebugPrint lines and by results.
#pragma once

#include <list>

#include "platform/direct_draw.h"
#include "platform/wintypes.h"
#include "update/critical_section.h"

namespace trevlin {

class CDirectDraw;

class CDirectDrawClipper {
public:
    explicit CDirectDrawClipper(CDirectDraw* owner);
    ~CDirectDrawClipper();
    CDirectDrawClipper(const CDirectDrawClipper&) = delete;
    CDirectDrawClipper& operator=(const CDirectDrawClipper&) = delete;
    IDirectDrawClipper* GetInterface() const { return m_Clipper; }

private:
    IDirectDrawClipper* m_Clipper = nullptr;
};

class CDirectDraw {
public:
    explicit CDirectDraw(HWND window);
    ~CDirectDraw();
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    bool SetCooperativeLevel(DWORD flags);
    bool SetDisplayMode(int width, int height, int bits, DWORD refresh);
    bool RestoreDisplayMode();
    HWND GetWindow() const { return m_Window; }
    IDirectDraw7* GetInterface() const { return m_DirectDraw; }
    IDirectDrawClipper* GetClipperInterface() const { return m_Clipper ? m_Clipper->GetInterface() : nullptr; }
    bool IsExclusive() const { return m_Exclusive; }

private:
    bool _Initialize();

    HWND m_Window;
    IDirectDraw7* m_DirectDraw = nullptr;
    CDirectDrawClipper* m_Clipper = nullptr;
    bool m_Exclusive = false;
};

class CDirectDrawManager {
public:
    static CDirectDrawManager& Instance();
    ~CDirectDrawManager();

    // False when the window has one already or the device cannot be made.
    bool Initialize(HWND window);
    CDirectDraw* Find(HWND window);
    void Remove(HWND window);
    std::size_t GetCount();

private:
    CDirectDrawManager() = default;
    std::list<CDirectDraw*> m_List;
    CCriticalSection m_Lock;
};

}  // namespace trevlin
