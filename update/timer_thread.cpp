/*
 * Runs timers on a dedicated high-priority thread started by the constructor. ThreadProc
 * alternates RunPass with WaitStop for the milliseconds RunPass returns. Public calls and passes
 * share m_Entries under m_ListLock. Removal only clears m_Active, and _Purge deletes inactive
 * entries at the start and end of each pass, so a callback can remove timers without invalidating
 * the pass's pointers. The destructor deactivates and purges everything, then joins the thread.
 */
#include "update/timer_thread.h"

#include <vector>

#include "platform/system.h"

namespace trevlin {

CTimerThread::CTimerThread() {
    Start(0);
    SetPriority(THREAD_PRIORITY_HIGHEST);
}

CTimerThread::~CTimerThread() {
    RemoveAll();
    {
        CCriticalLock lock(&m_ListLock);
        _Purge();
    }
    Join();
}

DWORD CTimerThread::AddTimer(std::function<void()> callback, DWORD firstDelay, DWORD period, DWORD count) {
    if (!callback) return 0;
    CCriticalLock lock(&m_ListLock);
    // Pre-increment makes the first id 2. On reaching 0xFFFFFFFE the counter wraps to 1, and 1 is
    // handed out next.
    if (++m_NextId >= 0xFFFFFFFE) m_NextId = 1;
    CTimerEntry entry;
    entry.m_Id = m_NextId;
    // Held by shared_ptr so a pass can keep the callback alive through its own copy while it runs.
    entry.m_Callback = std::make_shared<std::function<void()>>(std::move(callback));
    entry.m_FirstDelay = firstDelay;
    entry.m_Period = period;
    entry.m_Count = count;
    entry.m_LastTime = timeGetTime();
    m_Entries.push_back(std::move(entry));
    return m_NextId;
}

DWORD CTimerThread::AddTimer(function_callback* callback, DWORD firstDelay, DWORD period, DWORD count) {
    if (!callback) return 0;
    // Owns the raw pointer from here on. It is deleted when the last copy of the lambda, and so
    // the timer's callback, goes away.
    std::shared_ptr<function_callback> owned(callback);
    return AddTimer([owned] { owned->Call(); }, firstDelay, period, count);
}

void CTimerThread::RemoveTimer(DWORD id) {
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries)
        if (e.m_Active && e.m_Id == id) {
            e.m_Active = false;
            return;
        }
}

void CTimerThread::RemoveAll() {
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries) e.m_Active = false;
}

void CTimerThread::Pause(DWORD id) {
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries)
        if (e.m_Id == id && !e.m_Paused) {
            e.m_Paused = true;
            e.m_PauseStart = timeGetTime();
            return;
        }
}

void CTimerThread::Resume(DWORD id) {
    CCriticalLock lock(&m_ListLock);
    DWORD now = timeGetTime();
    for (auto& e : m_Entries)
        if (e.m_Id == id && e.m_Paused) {
            e.m_Paused = false;
            // Shifts the schedule by the paused span. Example: last call at 900, paused at 1000,
            // resumed at 1300 gives m_LastTime 1200, so the pause does not count as elapsed time.
            e.m_LastTime += now - e.m_PauseStart;
        }
}

std::size_t CTimerThread::GetActiveCount() {
    CCriticalLock lock(&m_ListLock);
    std::size_t n = 0;
    for (auto& e : m_Entries) n += e.m_Active ? 1 : 0;
    return n;
}

void CTimerThread::_Purge() {
    m_Entries.remove_if([](const CTimerEntry& e) { return !e.m_Active; });
}

DWORD CTimerThread::RunPass() {
    DWORD wait = 50;
    CCriticalLock lock(&m_ListLock);
    _Purge();
    // The entries of this pass: a callback may add timers (they wait for the
    // next pass) or remove them (only marked until the purge).
    std::vector<CTimerEntry*> pass;
    // std::list nodes do not move, so the pointers stay valid while callbacks add entries. Entries
    // added during the pass are not in the vector.
    for (auto& e : m_Entries) pass.push_back(&e);
    for (CTimerEntry* e : pass) {
        if (!e->m_Active || e->m_Paused) continue;
        DWORD now = timeGetTime();
        // Unsigned subtraction keeps elapsed correct across a wrap of timeGetTime.
        DWORD elapsed = now - e->m_LastTime;
        // Before the first call the delay is counted from registration; after that, the period is
        // counted from the last call.
        DWORD due = e->m_Calls == 0 ? e->m_FirstDelay : e->m_Period;
        if (elapsed >= due) {
            e->m_LastTime = now;
            // The local copy keeps the callback alive even if a callback removes or replaces this
            // timer.
            std::shared_ptr<std::function<void()>> callback = e->m_Callback;
            if (callback && *callback) (*callback)();
            ++e->m_Calls;
            // A count of 0 never ends. Otherwise the timer deactivates after m_Count calls.
            if (e->m_Count == 1 || (e->m_Count != 0 && e->m_Calls >= e->m_Count))
                e->m_Active = false;
            else
                wait = 1;
        } else if (wait >= due - elapsed) {
            wait = 1;
        }
    }
    _Purge();
    return wait;
}

void CTimerThread::ThreadProc() {
    while (IsRunning()) WaitStop(RunPass());
}

}  // namespace trevlin
