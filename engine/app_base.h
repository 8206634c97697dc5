// The application skeleton: the window, its message handlers, the timed tasks
// and the body that creates the window, registers the application for its
// thread, runs the program's main routine and tears down. The program derives
// from it and overrides Main and SetupWindowClass.
#pragma once

#include <atomic>

#include "engine/app_interface.h"
#include "engine/app_window.h"
#include "engine/message_handler.h"
#include "engine/task_list.h"
#include "engine/thread.h"

class CAppBase : public CAppInterface {
public:
    CAppBase();
    ~CAppBase() override;
    CAppBase(const CAppBase&) = delete;
    CAppBase& operator=(const CAppBase&) = delete;

    // Runs the body on this thread, or on a thread of its own when asked to or
    // when another application already lives in the process (then it returns
    // once that thread runs).
    bool Run() override;
    void Main() override {}
    void SetOwnThread(bool ownThread) override { m_OwnThread = ownThread; }
    // At most one window message, then the due timed tasks; whether to go on.
    bool PumpMessage() override;
    CAppWindow* GetWindow() override { return &m_Window; }
    HWND GetHWnd() override { return m_Window.GetHWnd(); }
    CTaskList* GetTaskList() override { return &m_TaskList; }
    void AddMessageHandler(CMessageHandler* handler) override { m_Window.GetHandlerList()->Add(handler); }
    void RemoveMessageHandler(CMessageHandler* handler) override { m_Window.GetHandlerList()->Remove(handler); }
    void WaitWake() override { m_Thread.WaitWake(INFINITE); }
    void SetupWindowClass(CWindowDesc*) override {}
    void Stop() override;

    // The application's own handler: WM_DESTROY stops and quits; WM_CLOSE asks
    // whether to leave and, on yes, restores the desktop display and stops.
    virtual LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    bool IsOnOwnThread() const { return m_OnOwnThread; }
    // Live CAppBase objects in the process.
    static int GetInstanceCount() { return s_Instances.load(); }

protected:
    // The body: window, registration, Main, WM_DESTROY, unregistration.
    virtual void ThreadProc();

private:
    class CBodyThread : public CThread {
    public:
        explicit CBodyThread(CAppBase* owner) : m_Owner(owner) {}
        void ThreadProc() override { m_Owner->ThreadProc(); }
        using CThread::WaitWake;

    private:
        CAppBase* m_Owner;
    };
    class COwnHandler : public CMessageHandler {
    public:
        explicit COwnHandler(CAppBase* owner) : m_Owner(owner) {}
        LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
            return m_Owner->OnMessage(hwnd, msg, wParam, lParam);
        }

    private:
        CAppBase* m_Owner;
    };

    CBodyThread m_Thread;
    COwnHandler m_Handler;
    CAppWindow m_Window;
    CTaskList m_TaskList;
    bool m_OwnThread = false;
    bool m_OnOwnThread = false;
    std::atomic<bool> m_Running{false};

    static std::atomic<int> s_Instances;
};

// The text of the box shown when the window cannot be created: the caption,
// then the fixed message, within 256 bytes and never splitting a character.
std::string FormatWindowCreationError(const char* caption);

// What a confirmed close does, without the question: the desktop's display
// mode back, then the application stops (its loop ends at the next message
// pump). For ends that are already decided: a signal, a frame limit.
void EndApplication(CAppInterface* app);
