/*
 * Wraps a DirectDraw device for one window. The constructor starts COM, makes the device on the
 * hardware driver or else in emulation, sets the normal cooperative level and attaches a clipper
 * to the window; the destructor undoes these steps in reverse. The manager owns each device it
 * creates, kept in a list under its lock and looked up by window, and deletes them on Remove or at
 * its own end.
 */
#include "update/direct_draw.h"

#include "update/debug_print.h"
#include "update/direct_draw_surface.h"
#include "update/format.h"
#include "update/thread_store.h"

namespace trevlin {

namespace {
constexpr DWORD kNormalLevel = DDSCL_NORMAL | DDSCL_MULTITHREADED;
}

CDirectDrawClipper::CDirectDrawClipper(CDirectDraw* owner) {
    IDirectDraw7* device = owner ? owner->GetInterface() : nullptr;
    // A null owner, or a device that cannot make a clipper, leaves m_Clipper null, so
    // GetClipperInterface gives null.
    m_Clipper = device ? device->CreateClipper() : nullptr;
    if (!m_Clipper) {
        DebugPrint("%s", Sjis("CDirectDrawClipper::CDirectDrawClipper() DirectDrawClipper作成失敗").c_str());
        return;
    }
    if (!m_Clipper->SetHWnd(owner->GetWindow())) {
        DebugPrint("%s", Sjis("CDirectDrawClipper::CDirectDrawClipper() SetHWnd()に失敗しました").c_str());
        m_Clipper->Release();
        // A clipper that cannot be bound to the window is dropped.
        m_Clipper = nullptr;
    }
}

CDirectDrawClipper::~CDirectDrawClipper() {
    if (m_Clipper) m_Clipper->Release();
}

CDirectDraw::CDirectDraw(HWND window) : m_Window(window) {
    if (!_Initialize()) DebugPrint("%s", Sjis("CDirectDraw::CDirectDraw() DirectDraw作成に失敗しました").c_str());
}

bool CDirectDraw::_Initialize() {
    // Each successful start is paired with the ComUninitialize in the destructor; a failed device
    // creation is undone here.
    if (!ComInitialize()) return false;
    // The hardware driver first, then the emulation.
    if (!DirectDrawCreateEx(0, &m_DirectDraw)) {
        DebugPrint("%s", Sjis("CDirectDraw::_Initialize() HALでのInitializeに失敗しました").c_str());
        if (!DirectDrawCreateEx(DDCREATE_EMULATIONONLY, &m_DirectDraw)) {
            DebugPrint("%s", Sjis("CDirectDraw::_Initialize() HELでのInitializeに失敗しました").c_str());
            m_DirectDraw = nullptr;
            ComUninitialize();
            return false;
        }
    }
    SetCooperativeLevel(kNormalLevel);
    // The clipper is kept even when it failed, in which case it holds null.
    m_Clipper = new CDirectDrawClipper(this);
    return true;
}

CDirectDraw::~CDirectDraw() {
    delete m_Clipper;
    m_Clipper = nullptr;
    // A device that never came up has nothing else to undo, and its COM start was already undone
    // on the failure path.
    if (!m_DirectDraw) return;
    // Leaving full screen restores the display mode before the level drops back to normal.
    if (m_Exclusive) {
        RestoreDisplayMode();
        SetCooperativeLevel(kNormalLevel);
    }
    // Surfaces of this device are released while the device still exists.
    CSurfaceRegistry::Instance().ReleaseAll(this);
    m_DirectDraw->Release();
    m_DirectDraw = nullptr;
    ComUninitialize();
}

bool CDirectDraw::SetCooperativeLevel(DWORD flags) {
    if (!m_DirectDraw || !m_DirectDraw->SetCooperativeLevel(m_Window, flags)) return false;
    // Tracks only the last level that was accepted; a refused call keeps the old state.
    m_Exclusive = (flags & DDSCL_FULLSCREEN) != 0;
    return true;
}

bool CDirectDraw::SetDisplayMode(int width, int height, int bits, DWORD refresh) {
    return m_DirectDraw && m_DirectDraw->SetDisplayMode(width, height, bits, refresh, 0);
}

bool CDirectDraw::RestoreDisplayMode() { return m_DirectDraw && m_DirectDraw->RestoreDisplayMode(); }

CDirectDrawManager& CDirectDrawManager::Instance() {
    static CDirectDrawManager manager;
    return manager;
}

CDirectDrawManager::~CDirectDrawManager() {
    if (!m_List.empty())
        DebugPrint("%s", Sjis("CDirectDrawManager::~CDirectDrawManager() DirectDrawが解放されずにいるものがあります").c_str());
    for (CDirectDraw* d : m_List) delete d;
    m_List.clear();
}

bool CDirectDrawManager::Initialize(HWND window) {
    CCriticalLock lock(&m_Lock);
    // Find enters the same section again, which the recursive section allows.
    if (Find(window)) {
        DebugPrint("%s", Sjis("CDirectDrawManager::Initialize() hWndにDirectDrawが複数作成されようとしました").c_str());
        return false;
    }
    auto* d = new CDirectDraw(window);
    // The constructor has already reported the failure, and a device without an interface is never
    // listed.
    if (!d->GetInterface()) {
        delete d;
        return false;
    }
    m_List.push_back(d);
    return true;
}

CDirectDraw* CDirectDrawManager::Find(HWND window) {
    CCriticalLock lock(&m_Lock);
    for (CDirectDraw* d : m_List)
        if (d->GetWindow() == window) return d;
    return nullptr;
}

void CDirectDrawManager::Remove(HWND window) {
    CCriticalLock lock(&m_Lock);
    for (auto it = m_List.begin(); it != m_List.end(); ++it)
        if ((*it)->GetWindow() == window) {
            CDirectDraw* d = *it;
            m_List.erase(it);
            // Deleting restores the display mode if the device was exclusive. Pointers that Find
            // gave for this window are no longer valid.
            delete d;
            return;
        }
}

std::size_t CDirectDrawManager::GetCount() {
    CCriticalLock lock(&m_Lock);
    return m_List.size();
}

}  // namespace trevlin
