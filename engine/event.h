// Events: a waitable signal, either auto-reset (a wait consumes it, one waiter
// wakes per Set) or manual-reset (stays set until Reset).
#pragma once

#include "engine/critical_section.h"
#include "platform/wintypes.h"

struct CEventState;

class CEvent {
public:
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    virtual void Set();
    virtual void Reset();
    // Waits up to ms milliseconds, 0 meaning without time-out. WAIT_OBJECT_0 when
    // signalled, WAIT_TIMEOUT otherwise.
    virtual DWORD Wait(DWORD ms);
    virtual CEventState* GetHandle() { return m_State; }
    // The flag kept by Set and Reset; a wait that consumes an auto-reset event leaves it.
    virtual bool IsSignaled();

    // Waits on count events (ms passed as is: 0 polls, INFINITE waits forever).
    // With waitAll, until all are signalled (WAIT_OBJECT_0); else until one is
    // (WAIT_OBJECT_0 + its index). WAIT_TIMEOUT on time-out, WAIT_FAILED for bad arguments.
    static DWORD WaitMultiple(DWORD count, CEvent* const* events, bool waitAll, DWORD ms);

protected:
    explicit CEvent(bool manualReset);

private:
    CEventState* m_State;
    bool m_Signaled = false;
    CCriticalSection m_Lock;
};

class CAutoResetEvent : public CEvent {
public:
    CAutoResetEvent() : CEvent(false) {}
};

class CManualResetEvent : public CEvent {
public:
    CManualResetEvent() : CEvent(true) {}
};
