// A thread that calls registered callbacks after a first delay and then
// periodically, a given number of times or without end. Pausing a timer shifts
// its schedule by the paused time. Time is timeGetTime's.
#pragma once

#include <functional>
#include <list>
#include <memory>

#include "platform/wintypes.h"
#include "tools/update/critical_section.h"
#include "tools/update/function_callback.h"
#include "tools/update/thread.h"

namespace trevlin {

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
    struct SEntry {
        bool active = true;
        DWORD id = 0;
        std::shared_ptr<std::function<void()>> callback;
        DWORD firstDelay = 0;
        DWORD period = 0;
        DWORD count = 0;
        DWORD last = 0;
        DWORD calls = 0;
        bool paused = false;
        DWORD pauseStart = 0;
    };
    void _Purge();

    std::list<SEntry> m_Entries;
    CCriticalSection m_ListLock;
    DWORD m_NextId = 1;
};

}  // namespace trevlin
