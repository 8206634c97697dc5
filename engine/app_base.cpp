/*
 * Runs the application body either on the calling thread or on a CBodyThread, and counts live
 * instances so that a second application moves to its own thread. The body sets up and creates the
 * window, registers the application with CAppManager for the body's thread, runs Main, then sends
 * WM_DESTROY and unregisters. PumpMessage is the loop step that Main calls. The own handler
 * answers WM_DESTROY and WM_CLOSE.
 */
#include "engine/app_base.h"

#include <cstdlib>
#include <string>

#include "engine/app_manager.h"
#include "engine/change_display.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/window.h"

std::atomic<int> CAppBase::s_Instances{0};

CAppBase::CAppBase() : m_Thread(this), m_Handler(this) {
    ++s_Instances;
    m_Window.GetHandlerList()->Add(&m_Handler);
}

CAppBase::~CAppBase() {
    // The body thread is joined before the handler leaves the list, so it cannot dispatch to a
    // handler that is going away.
    m_Thread.Join();
    m_Window.GetHandlerList()->Remove(&m_Handler);
    --s_Instances;
}

bool CAppBase::Run() {
    // A count other than 1 means another CAppBase is alive. m_OnOwnThread then decides which flag
    // PumpMessage reports.
    if (s_Instances.load() != 1 || m_OwnThread) {
        m_OnOwnThread = true;
        return m_Thread.Start();
    }
    m_OnOwnThread = false;
    ThreadProc();
    return true;
}

std::string FormatWindowCreationError(const char* caption) {
    static const std::string tail = Utf8ToSjis(" : ウィンドウの作成に失敗しました。\nアプリケーションを強制終了します。");
    std::string name = caption ? caption : "";
    constexpr std::size_t kBuffer = 256;
    // Room for the caption is 255 bytes minus the tail, or 0 if the tail fills it. The caption is
    // cut first so the message survives; the join is then cut again to 255 bytes.
    std::size_t room = kBuffer - 1 > tail.size() ? kBuffer - 1 - tail.size() : 0;
    name.resize(SjisPrefixLength(name, room));
    std::string text = name + tail;
    text.resize(SjisPrefixLength(text, kBuffer - 1));
    return text;
}

void CAppBase::ThreadProc() {
    SetupWindowClass(m_Window.GetDesc());
    // The program's hook runs before the window's own setup.
    m_Window.SetupWindowClass(m_Window.GetDesc());
    if (!m_Window.Create()) {
        static const std::string caption = Utf8ToSjis("アプリケーションエラー");
        std::string text = FormatWindowCreationError(m_Window.GetDesc()->caption);
        MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR);
        std::exit(-1);
    }
    m_Window.OnCreated();
    m_Running = true;
    // Registration follows creation so that CAppManager lookups from Main on this thread find the
    // application and its window.
    CAppManager::RegisterApp(this);
    SetActiveWindow(GetHWnd());
    BringWindowToTop(GetHWnd());
    Main();
    // WM_DESTROY reaches OnMessage, which stops the application and posts the quit message.
    SendMessageA(GetHWnd(), WM_DESTROY, 0, 0);
    CAppManager::UnregisterApp(this);
}

bool CAppBase::PumpMessage() {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    m_TaskList.Tick();
    // On its own thread the application goes on while that thread runs; otherwise it goes on until
    // Stop clears m_Running.
    return m_OnOwnThread ? m_Thread.IsRunning() : m_Running.load();
}

void CAppBase::Stop() {
    m_Thread.RequestStop();
    m_Running = false;
}

LRESULT CAppBase::OnMessage(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_DESTROY:
            Stop();
            PostQuitMessage(0);
            return 1;
        case WM_CLOSE: {
            static const std::string text = Utf8ToSjis("ゲームを終了しますか？");
            static const std::string caption = Utf8ToSjis("終了確認");
            if (MessageBoxA(hwnd, text.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) == IDYES)
                EndApplication(this);
            return 1;
        }
        default: return 0;
    }
}

void EndApplication(CAppInterface* app) {
    if (!app) return;
    // The changer is found by application rather than by calling thread, so this works from any
    // thread.
    if (CChangeDisplayDDraw* changer = CAppManager::FindChangeDisplay(app)) changer->ChangeDisplay(0, 0, 0);
    app->Stop();
}
