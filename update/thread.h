// Framework threads: a thread object whose body runs on its own host thread,
// registered in a process-wide registry while it runs, with a stop flag that
// bodies poll and an interruptible sleep.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <thread>

#include "platform/wintypes.h"
#include "update/critical_section.h"
#include "update/event.h"

namespace trevlin {

// A body given to a thread in place of its ThreadProc.
class CThreadCallback {
public:
    virtual void Run() = 0;
    virtual ~CThreadCallback() = default;
};

inline constexpr DWORD kNoThreadId = 0xFFFFFFFF;

class CThread {
public:
    CThread() = default;
    // Joins a thread still running (a body must not outlive its object). A
    // derived class whose body uses its own members joins in its own destructor.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // The body; the default does nothing.
    virtual void ThreadProc() {}
    // Ends a running thread first, then starts a new one at priority (0: normal)
    // and returns once its body is about to run. False when no thread could be made.
    virtual bool Start(int priority = 0);
    // Requests the stop and waits for the body to return; from the thread itself
    // it only requests the stop.
    virtual void Join();
    virtual void RequestStop();
    // The host cannot suspend a thread from outside: with a thread both fail
    // ((DWORD)-1, as the Windows calls do on failure) and the thread runs on;
    // 0 without one.
    virtual DWORD Suspend();
    virtual DWORD Resume();
    virtual bool IsRunning() const { return m_Running.load(); }
    virtual int GetPriority();
    virtual bool SetPriority(int priority);
    virtual DWORD GetThreadId() const { return m_ThreadId.load(); }
    // From the thread itself with ms != 0: sleeps up to ms, ending early when a
    // stop is requested. True when a stop has been requested.
    virtual bool WaitStop(DWORD ms);
    virtual void OnStop() {}
    virtual bool StartWithCallback(CThreadCallback* callback, int priority = 0);
    // Takes callback (deleting the one held so far).
    virtual void SetCallback(CThreadCallback* callback);

private:
    void _EntryPoint(int priority, std::shared_ptr<CThreadCallback> callback);

    std::thread m_Thread;
    std::atomic<DWORD> m_ThreadId{kNoThreadId};
    std::atomic<bool> m_Running{false};
    CAutoResetEvent m_Started;
    CManualResetEvent m_Stop;
    std::shared_ptr<CThreadCallback> m_Callback;
    CCriticalSection m_Lock;
};

class CThreadRegistry {
public:
    CThreadRegistry() = default;
    virtual ~CThreadRegistry() = default;

    // Asks every registered thread to stop and waits until none is left but the
    // caller. Only the first call does anything (later calls return false).
    virtual bool StopAll();
    virtual void WaitUntilEmpty();
    virtual void Add(CThread* thread);
    virtual void Remove(CThread* thread);

    std::size_t GetCount();
    // StopAll has been called.
    bool IsStopping();

private:
    std::list<CThread*> m_Threads;
    CAutoResetEvent m_Changed;
    CAutoResetEvent m_Emptied;
    CCriticalSection m_ListLock;
    bool m_Stopping = false;
    CCriticalSection m_StoppingLock;
};

// The process's registry, made on first use.
CThreadRegistry& GetThreadRegistry();

}  // namespace trevlin
