// A thread that calls registered callbacks after a first delay and then
// periodically, a given number of times or without end. Pausing a timer shifts
// its schedule by the paused time. Time is timeGetTime's.
#pragma once

#include <functional>
#include <list>
#include <memory>

#include "platform/wintypes.h"
#include "update/critical_section.h"
#include "update/function_callback.h"
#include "update/thread.h"

namespace trevlin {

// One timer of a CTimerThread, in the order the thread keeps them.
struct CTimerEntry {
    bool m_Active = true;  // false once removed; purged at the start and end of each pass
    DWORD m_Id = 0;
    std::shared_ptr<std::function<void()>> m_Callback;
    DWORD m_FirstDelay = 0;  // ms from registration to the first call
    DWORD m_Period = 0;      // ms between later calls
    DWORD m_Count = 0;       // calls after which the timer removes itself (0: no end)
    DWORD m_LastTime = 0;    // timeGetTime of registration or of the last call
    DWORD m_Calls = 0;
    bool m_Paused = false;
    DWORD m_PauseStart = 0;
};

class CTimerThread : public CThread {
public:
    // Starts the thread (at THREAD_PRIORITY_HIGHEST).
    CTimerThread();
    ~CTimerThread() override;

    // count: calls after which the timer removes itself (0: no end, 1: one-shot).
    // 0 for an empty callback; ids start at 2.
    DWORD AddTimer(std::function<void()> callback, DWORD firstDelay, DWORD period, DWORD count);
    // Takes the callback (shared by the timer's entry while it runs).
    DWORD AddTimer(function_callback* callback, DWORD firstDelay, DWORD period, DWORD count);
    void RemoveTimer(DWORD id);
    void RemoveAll();
    void Pause(DWORD id);
    // The thread's own Resume stays reachable beside the timer's.
    using CThread::Resume;
    void Resume(DWORD id);
    std::size_t GetActiveCount();

    // One pass of the thread: calls what is due (on the calling thread, under
    // the list lock) and returns how long to sleep: 1 ms when a timer is due
    // within the usual 50, else 50.
    DWORD RunPass();
    void ThreadProc() override;

private:
    void _Purge();

    std::list<CTimerEntry> m_Entries;
    CCriticalSection m_ListLock;
    DWORD m_NextId = 1;
};

}  // namespace trevlin
