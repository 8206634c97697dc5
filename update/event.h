// Events with a remembered state: the host object that threads wait on, and the
// flag the owner last set, which a successful wait does not clear.
#pragma once

#include "platform/wintypes.h"
#include "update/critical_section.h"

namespace trevlin {

// The waitable object behind an event: set/clear, released by a wait when it
// resets itself (auto-reset) or left set (manual-reset).
struct SEventObject;

class CEvent {
public:
    // An auto-reset event, initially clear.
    CEvent();
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    virtual bool Set();
    virtual bool Reset();
    // WAIT_OBJECT_0 when signalled within ms (0 polls, INFINITE waits without
    // limit), WAIT_TIMEOUT, or WAIT_FAILED without a handle.
    virtual DWORD Wait(DWORD ms);
    virtual bool IsSignaled();
    virtual SEventObject* GetHandle();
    // Closes any handle first; the plain event makes an auto-reset one.
    virtual bool Create();
    virtual void Close();

protected:
    explicit CEvent(bool manualReset);
    bool _Create(bool manualReset);

private:
    SEventObject* m_Handle = nullptr;
    bool m_Signaled = false;
    CCriticalSection m_Lock;
};

class CAutoResetEvent : public CEvent {};

// Stays set until Reset, so every wait after a Set returns at once.
class CManualResetEvent : public CEvent {
public:
    CManualResetEvent();
    bool Create() override;
};

// Waits on count consecutive events: any one (WAIT_OBJECT_0 + its index) or,
// with waitAll, all of them at once (WAIT_OBJECT_0). WAIT_TIMEOUT after ms,
// WAIT_FAILED for no events or one without a handle.
DWORD WaitForEvents(int count, CEvent* events, bool waitAll, DWORD ms);
DWORD WaitForEvents(int count, CEvent* const* events, bool waitAll, DWORD ms);

}  // namespace trevlin
