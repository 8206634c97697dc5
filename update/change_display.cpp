/*
 * Provides two display-mode changers with the same calls. One sets modes through
 * ChangeDisplaySettingsA. The other uses the DirectDraw device registered for the calling thread's
 * application window, and hands its calls to an embedded Win32 changer when it holds no device.
 * Each keeps m_Changed so Reset and the destructor restore the mode only after this object changed
 * it; a bit depth of 0 means restore. Mode changes wait 100 ms before and, on success, 200 ms
 * after.
 */
#include "update/change_display.h"

#include "platform/direct_draw.h"
#include "platform/display_settings.h"
#include "platform/system.h"
#include "update/app_manager.h"
#include "update/debug_print.h"
#include "update/direct_draw.h"
#include "update/format.h"

namespace trevlin {

namespace {

constexpr DWORD kSizeAndBits = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
constexpr DWORD kExclusiveLevel = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_MULTITHREADED;
constexpr DWORD kNormalLevel = DDSCL_NORMAL | DDSCL_MULTITHREADED;
// This host reports an NT-family system.
constexpr bool kWindowsNT = true;

DEVMODEA Mode(int width, int height, int bits, DWORD fields) {
    DEVMODEA mode;
    mode.dmFields = fields;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bits);
    return mode;
}

}  // namespace

// Restores the registry mode only if this object changed it; a failure can only be logged here.
CChangeDisplayWin32API::~CChangeDisplayWin32API() {
    if (m_Changed && ChangeDisplaySettingsA(nullptr, 0) != DISP_CHANGE_SUCCESSFUL)
        DebugPrint("%s", Sjis("CChangeDisplayWin32API::_Finalize() 後処理に失敗した").c_str());
}

bool CChangeDisplayWin32API::ChangeDisplay(int width, int height, int bits) {
    if (bits == 0) return Reset();
    Sleep(100);
    // Set before trying, so even a failed change is undone later by Reset or the destructor.
    m_Changed = true;
    bool done = false;
    if (kWindowsNT) {
        DEVMODEA mode = Mode(width, height, bits, kSizeAndBits | DM_DISPLAYFREQUENCY);
        mode.dmDisplayFrequency = static_cast<DWORD>(GetDisplayRefreshRate());
        done = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
    }
    // The retry sets size and depth only.
    if (!done) {
        DEVMODEA mode = Mode(width, height, bits, kSizeAndBits);
        done = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
    }
    if (!done) return false;
    Sleep(200);
    return true;
}

bool CChangeDisplayWin32API::IsModeSupported(int width, int height, int bits) {
    if (bits == 0) return true;
    // 15-bit requests are tested as 16-bit modes. Depth 0 stands for the current mode and always
    // passes.
    if (bits == 15) bits = 16;
    DEVMODEA mode = Mode(width, height, bits, kSizeAndBits);
    return ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL;
}

bool CChangeDisplayWin32API::Reset() {
    if (!m_Changed) return true;
    // m_Changed stays set on failure, so a later Reset or the destructor tries again.
    if (ChangeDisplaySettingsA(nullptr, 0) != DISP_CHANGE_SUCCESSFUL) return false;
    m_Changed = false;
    return true;
}

CChangeDisplayDDraw::CChangeDisplayDDraw() {
    m_Window = CAppManager::Instance().GetHWnd();
    // Without a window it logs and looks up no device.
    if (!m_Window) {
        DebugPrint("%s", Sjis("CChangeDisplayDDraw::CChangeDisplayDDraw() CAppManager::GetHWnd()に失敗.以後Win32APIを使用します").c_str());
        return;
    }
    m_DirectDraw = CDirectDrawManager::Instance().Find(m_Window);
    if (!m_DirectDraw)
        DebugPrint("%s", Sjis("CChangeDisplayDDraw::CChangeDisplayDDraw() DirectDrawインターフェースを取得できません.以後Win32APIを使用します").c_str());
}

CChangeDisplayDDraw::~CChangeDisplayDDraw() {
    if (m_Changed && m_DirectDraw) Reset();
}

// Compares the manager's current device for the window with the one held, so a device removed or
// replaced since construction counts as unregistered.
bool CChangeDisplayDDraw::_IsRegistered() {
    return CDirectDrawManager::Instance().Find(m_Window) == m_DirectDraw;
}

bool CChangeDisplayDDraw::ChangeDisplay(int width, int height, int bits) {
    if (!m_DirectDraw) return m_Fallback.ChangeDisplay(width, height, bits);
    // The device may have gone with its window: never touch a freed one.
    if (!_IsRegistered()) return false;
    if (bits == 0) return Reset();
    Sleep(100);
    m_Changed = true;
    // Exclusive full-screen cooperation comes before the mode change. On either failure m_Changed
    // stays true, so Reset will attempt the restore.
    if (!m_DirectDraw->SetCooperativeLevel(kExclusiveLevel)) {
        DebugPrint("%s", Sjis("CChangeDisplayDDraw::ChangeDisplay() SetCooperativeLevelに失敗").c_str());
        return false;
    }
    if (!m_DirectDraw->SetDisplayMode(width, height, bits, 0)) {
        DebugPrint("%s", Sjis("CChangeDisplayDDraw::ChangeDisplay() SetDisplayModeに失敗").c_str());
        return false;
    }
    Sleep(200);
    return true;
}

bool CChangeDisplayDDraw::Reset() {
    if (!m_DirectDraw) return m_Fallback.Reset();
    if (!m_Changed) return true;
    if (!_IsRegistered()) return false;
    Sleep(100);
    // Cleared before restoring, so a failed restore is not tried again by the destructor.
    m_Changed = false;
    if (!m_DirectDraw->RestoreDisplayMode()) {
        DebugPrint("%s", Sjis("CChangeDisplayDDraw::Reset() RestoreDisplayModeに失敗").c_str());
        return false;
    }
    if (!m_DirectDraw->SetCooperativeLevel(kNormalLevel)) {
        DebugPrint("%s", Sjis("CChangeDisplayDDraw::Reset() SetCooperativeLevelに失敗").c_str());
        return false;
    }
    Sleep(200);
    return true;
}

// Mode support is always tested through the Win32 API, even when a device is held.
bool CChangeDisplayDDraw::IsModeSupported(int width, int height, int bits) {
    return m_Fallback.IsModeSupported(width, height, bits);
}

bool CChangeDisplayDDraw::IsChanged() { return m_DirectDraw ? m_Changed : m_Fallback.IsChanged(); }

}  // namespace trevlin
