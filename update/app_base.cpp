#include "update/app_base.h"

#include "platform/window.h"
#include "update/app_manager.h"
#include "update/debug_print.h"
#include "update/format.h"
#include "update/timer_thread.h"

namespace trevlin {

namespace {

constexpr DWORD kWaitTimeout = 258;
// One CanClose question at a time in the whole process.
std::atomic<bool> g_AskingCanClose{false};

}  // namespace

CAppBase::CAppBase() { m_CreateWndEvent.Reset(); }

CAppBase::~CAppBase() {
    // A window thread that failed leaves its entry behind; it must not outlive the object.
    CAppManager::Instance().RemoveApp(this);
    // The window thread ends before its window object goes: the object is
    // used by that thread until it returns.
    m_Thread.RequestStop();
    m_Thread.Join();
    DeleteWindowObject();
}

CWindowDesc CAppBase::DefaultWindowDesc() {
    CWindowDesc desc;
    desc.m_Class.hInstance = GetModuleHandleA(nullptr);
    desc.m_Class.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_WINLOGO_ID));
    desc.m_Class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW_ID));
    desc.m_Class.hbrBackground = GetStockBrush(BLACK_BRUSH);
    desc.m_ClassName = "Application";
    desc.m_Title = "Application";
    desc.m_Style = 0x90CA0000;  // WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
    desc.m_Width = 800;
    desc.m_Height = 600;
    desc.m_Centre = true;
    desc.m_ClientSize = true;
    BindWindowDesc(desc);
    return desc;
}

void CAppBase::Main() {
    while (PumpAndCheck()) m_Thread.WaitStop(16);
}

bool CAppBase::Run() {
    if (!m_Thread.Start(0)) return false;
    if (m_CreateWndEvent.Wait(10000) == kWaitTimeout)
        DebugPrint("%s", Sjis("CAppBase::Run() m_CreateWndEventがタイムアウトした").c_str());
    CCriticalLock lock(&m_Lock);
    return m_Window != nullptr;
}

void CAppBase::Close() { PostMessageA(GetHWnd(), WM_CLOSE, 0, 0); }

void CAppBase::Quit() {
    m_QuitRequested = true;
    PostMessageA(GetHWnd(), WM_CLOSE, 0, 0);
}

bool CAppBase::PumpAndCheck() {
    PumpMessages();
    return m_Thread.IsRunning() && !m_Thread.WaitStop(0);
}

void CAppBase::Stop() { m_Thread.RequestStop(); }

void CAppBase::PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void CAppBase::CreateWindowObject() {
    CCriticalLock lock(&m_Lock);
    m_Window = std::make_shared<CWindow>();
}

void CAppBase::DeleteWindowObject() {
    CCriticalLock lock(&m_Lock);
    m_Window.reset();
}

// The window's hook list is changed outside the application's lock: a hook
// list that dispatches a WM_CLOSE holds its own lock while the application's
// handler takes the application's lock, so taking them the other way round
// here could deadlock against a close on the window thread.
std::shared_ptr<CWindow> CAppBase::_WindowObject() {
    CCriticalLock lock(&m_Lock);
    return m_Window;
}

void CAppBase::AddMessageHandler(CMessageHook* handler) {
    if (std::shared_ptr<CWindow> window = _WindowObject()) window->AddHook(handler);
}

void CAppBase::RemoveMessageHandler(CMessageHook* handler) {
    if (std::shared_ptr<CWindow> window = _WindowObject()) window->RemoveHook(handler);
}

LRESULT CAppBase::OnHandlerMessage(HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_DESTROY) {
        if (m_EndsProcess) PostQuitMessage(0);
        return 0;
    }
    if (msg != WM_CLOSE) return 0;
    if (m_QuitRequested) {
        Stop();
        return 1;
    }
    CCriticalLock lock(&m_Lock);
    bool expected = false;
    if (g_AskingCanClose.compare_exchange_strong(expected, true)) {
        bool close = CanClose();
        g_AskingCanClose = false;
        if (close) Stop();
    }
    // Consumed in every case: the default handling would destroy the window.
    return 1;
}

void CAppBase::ThreadProc() {
    if (!m_TaskThread)
        m_TaskThread = std::make_unique<CTimerThread>();
    else if (!m_TaskThread->IsRunning())
        m_TaskThread->Start(0);
    CreateWindowObject();
    m_QuitRequested = false;
    CAppManager& manager = CAppManager::Instance();
    manager.SetApp(this);
    manager.AddMessageHandler(&m_Handler);

    CWindowDesc desc = DefaultWindowDesc();
    OnBeforeCreate();
    SetupWindow(desc);
    BindWindowDesc(desc);
    if (!m_Window->Create(desc)) {
        DeleteWindowObject();
        DebugPrint("%s", Sjis("CAppBase::ThreadProc() ウィンドウ作成に失敗しました").c_str());
        m_CreateWndEvent.Set();
        m_TaskThread->RequestStop();
        return;
    }
    BringWindowToTop(GetHWnd());
    m_CreateWndEvent.Set();
    Main();
    OnAfterMain();
    m_Window->Destroy();
    PostMessageA(GetHWnd(), WM_DESTROY, 0, 0);
    PumpMessages();
    m_TaskThread->RequestStop();
    if (m_EndsProcess) GetThreadRegistry().StopAll();
    Stop();
    manager.RemoveMessageHandler(&m_Handler);
    manager.RemoveApp(this);
}

}  // namespace trevlin
