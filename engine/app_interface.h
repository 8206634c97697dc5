// The application interface: what engine code may ask of the application that
// runs on its thread (found through CAppManager). The application skeleton
// implements it.
#pragma once

#include "platform/wintypes.h"

class CAppWindow;
class CMessageHandler;
class CTaskList;
struct CWindowDesc;

class CAppInterface {
public:
    virtual ~CAppInterface() = default;

    // Runs the application body (on this thread, or on its own when asked or when
    // another application already lives in the process).
    virtual bool Run() = 0;
    // The program's main routine, run by the body once the window exists.
    virtual void Main() = 0;
    virtual void SetOwnThread(bool ownThread) = 0;
    // Handles at most one window message, fires the due timed tasks, and says
    // whether the application goes on. Never blocks.
    virtual bool PumpMessage() = 0;
    virtual CAppWindow* GetWindow() = 0;
    virtual HWND GetHWnd() = 0;
    virtual CTaskList* GetTaskList() = 0;
    virtual void AddMessageHandler(CMessageHandler* handler) = 0;
    virtual void RemoveMessageHandler(CMessageHandler* handler) = 0;
    virtual void WaitWake() = 0;
    // The program's hook on its window's class, caption and style, before creation.
    virtual void SetupWindowClass(CWindowDesc* desc) = 0;
    virtual void Stop() = 0;
};
