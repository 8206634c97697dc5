// The framework's application skeleton: its window lives on a thread of its
// own. Run starts that thread and returns once the window exists (or could not
// be made); the thread then pumps the window's messages until Stop. A WM_CLOSE
// asks CanClose (one question at a time in the process); Quit skips it.
#pragma once

#include <atomic>
#include <memory>

#include "platform/wintypes.h"
#include "update/critical_section.h"
#include "update/event.h"
#include "update/thread.h"
#include "update/window.h"

namespace trevlin {

class CTimerThread;

class CAppBase {
public:
    CAppBase();
    virtual ~CAppBase();
    CAppBase(const CAppBase&) = delete;
    CAppBase& operator=(const CAppBase&) = delete;

    virtual void Main();
    // False when the thread cannot start or its window cannot be made; waits
    // at most 10 s for the window.
    virtual bool Run();
    virtual void Close();
    virtual void Quit();
    virtual bool PumpAndCheck();
    virtual void Stop();
    virtual CWindow* GetWindow() const { return m_Window.get(); }
    // The application's window; null while it has none.
    virtual HWND GetHWnd() const { return m_Window ? m_Window->GetHWnd() : nullptr; }
    virtual CTimerThread* GetTaskThread() const { return m_TaskThread.get(); }
    virtual void SetEndsProcess(bool ends) { m_EndsProcess = ends; }
    virtual bool GetEndsProcess() const { return m_EndsProcess; }
    virtual void OnBeforeCreate() {}
    // Lets a subclass edit the window description.
    virtual void SetupWindow(CWindowDesc&) {}
    virtual void OnAfterMain() {}
    virtual bool CanClose() { return true; }
    virtual void PumpMessages();
    virtual void CreateWindowObject();
    virtual void DeleteWindowObject();

    // The application's message handlers: the window object's hooks.
    virtual void AddMessageHandler(CMessageHook* handler);
    virtual void RemoveMessageHandler(CMessageHook* handler);

    // The window thread's run flag (cleared by Stop).
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // Stops the window thread and waits until it has ended.
    void StopAndWait() { m_Thread.Join(); }
    DWORD GetThreadId() const { return m_Thread.GetThreadId(); }
    // The default window description: "Application", 800 x 600 client, centred.
    static CWindowDesc DefaultWindowDesc();
    // The handler's answer to a message (WM_CLOSE and WM_DESTROY), non-zero when consumed.
    LRESULT OnHandlerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    void ThreadProc();

private:
    std::shared_ptr<CWindow> _WindowObject();

    class CHandler : public CMessageHook {
    public:
        explicit CHandler(CAppBase* app) : m_App(app) {}
        LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
            return m_App->OnHandlerMessage(hwnd, msg, wParam, lParam);
        }

    private:
        CAppBase* m_App;
    };
    class CWindowThread : public CThread {
    public:
        explicit CWindowThread(CAppBase* app) : m_App(app) {}
        ~CWindowThread() override { Join(); }
        void ThreadProc() override { m_App->ThreadProc(); }

    private:
        CAppBase* m_App;
    };

    CHandler m_Handler{this};
    CWindowThread m_Thread{this};
    // Shared so that adding or removing a handler can hold the window object
    // without holding the application's lock (see AddMessageHandler).
    std::shared_ptr<CWindow> m_Window;
    std::unique_ptr<CTimerThread> m_TaskThread;
    CAutoResetEvent m_CreateWndEvent;
    std::atomic<bool> m_QuitRequested{false};
    std::atomic<bool> m_EndsProcess{true};
    CCriticalSection m_Lock;
};

}  // namespace trevlin
