// The thread base: Start returns once the new thread runs its body; Join stops
// and waits for it; WaitWake is a sleep that Start and Join cut short.
#pragma once

#include <atomic>
#include <thread>

#include "engine/critical_section.h"
#include "engine/event.h"
#include "platform/wintypes.h"

class CThread {
public:
    CThread() = default;
    // Owners Join first. A thread still running here is stopped and joined (or,
    // when the destructor runs on that thread, detached) rather than left to end
    // the process.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Stops and waits for a previous thread (unless called from it), then starts
    // ThreadProc on a new thread and returns once it runs. False when the host
    // refuses a thread.
    virtual bool Start();
    // Clears the run flag; from another thread also wakes the body and waits for it.
    virtual void Join();
    // The host cannot suspend a thread from outside: with a thread both fail
    // ((DWORD)-1, as the Windows calls do on failure); 0 without one.
    virtual DWORD Suspend();
    virtual DWORD Resume();
    virtual int GetPriority();
    virtual bool SetPriority(int priority);
    // Sleeps up to ms on the wake event; 0 returns at once.
    virtual void WaitWake(DWORD ms);
    // The body; loops while IsRunning().
    virtual void ThreadProc() {}
    virtual bool IsRunning() { return m_Run.load() != 0; }

    // Clears the run flag only: no wake-up, no wait.
    void RequestStop() { m_Run.store(0); }
    // Host id of the running thread; 0 when none was started.
    DWORD GetThreadId() const { return m_ThreadId.load(); }

protected:
    CAutoResetEvent m_WakeEvent;

private:
    void _Entry();
    bool _IsCurrentThread() const { return m_Thread.get_id() == std::this_thread::get_id(); }
    // Waits for the thread (or lets it go when called from it); clears handle and id.
    void _Retire();

    std::thread m_Thread;
    std::atomic<DWORD> m_ThreadId{0};
    std::atomic<int> m_Run{0};
    CManualResetEvent m_StartedEvent;
    CCriticalSection m_Lock;
};
