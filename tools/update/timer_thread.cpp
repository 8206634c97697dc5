/*
 * Runs timers on a thread of its own: AddTimer, RemoveTimer, Pause and Resume change a list of
 * entries under m_ListLock, and ThreadProc repeatedly calls RunPass, which fires due callbacks and
 * sleeps for the returned time. Removal only marks an entry inactive; _Purge, called at the start
 * and end of each pass, erases marked entries, so entries the pass holds pointers to stay valid.
 */
#include "tools/update/timer_thread.h"

#include <vector>

#include "platform/system.h"

namespace trevlin {

CTimerThread::CTimerThread() {
    // The thread is started before its priority is raised.
    Start(0);
    SetPriority(THREAD_PRIORITY_HIGHEST);
}

CTimerThread::~CTimerThread() {
    // Marking and purging every entry empties the list, so a pass running until the join has
    // nothing to call.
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
    // Ids never reach 0xFFFFFFFE; after 0xFFFFFFFD the next is 1, so 0 is returned only for an
    // empty callback.
    if (++m_NextId >= 0xFFFFFFFE) m_NextId = 1;
    SEntry entry;
    entry.id = m_NextId;
    entry.callback = std::make_shared<std::function<void()>>(std::move(callback));
    entry.firstDelay = firstDelay;
    entry.period = period;
    entry.count = count;
    // The first delay counts from the moment of adding.
    entry.last = timeGetTime();
    m_Entries.push_back(std::move(entry));
    return m_NextId;
}

DWORD CTimerThread::AddTimer(function_callback* callback, DWORD firstDelay, DWORD period, DWORD count) {
    if (!callback) return 0;
    // The lambda holds a copy of the shared pointer, so the callback object lives as long as the
    // entry's function.
    std::shared_ptr<function_callback> owned(callback);
    return AddTimer([owned] { owned->Call(); }, firstDelay, period, count);
}

void CTimerThread::RemoveTimer(DWORD id) {
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries)
        if (e.active && e.id == id) {
            // Only the first active entry with the id is marked; the pass's purge erases it.
            e.active = false;
            return;
        }
}

void CTimerThread::RemoveAll() {
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries) e.active = false;
}

void CTimerThread::Pause(DWORD id) {
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries)
        if (e.id == id && !e.paused) {
            e.paused = true;
            e.pauseStart = timeGetTime();
            return;
        }
}

void CTimerThread::Resume(DWORD id) {
    CCriticalLock lock(&m_ListLock);
    DWORD now = timeGetTime();
    for (auto& e : m_Entries)
        if (e.id == id && e.paused) {
            e.paused = false;
            // The paused time is added to the last-fired time so elapsed time excludes it: last
            // 1000, paused at 1300, resumed at 1800 gives last 1500, and at 1800 elapsed is again
            // 300.
            e.last += now - e.pauseStart;
        }
}

std::size_t CTimerThread::GetActiveCount() {
    CCriticalLock lock(&m_ListLock);
    std::size_t n = 0;
    for (auto& e : m_Entries) n += e.active ? 1 : 0;
    return n;
}

void CTimerThread::_Purge() {
    m_Entries.remove_if([](const SEntry& e) { return !e.active; });
}

DWORD CTimerThread::RunPass() {
    DWORD wait = 50;
    CCriticalLock lock(&m_ListLock);
    _Purge();
    // The entries of this pass: a callback may add timers (they wait for the
    // next pass) or remove them (only marked until the purge).
    std::vector<SEntry*> pass;
    for (auto& e : m_Entries) pass.push_back(&e);
    for (SEntry* e : pass) {
        if (!e->active || e->paused) continue;
        DWORD now = timeGetTime();
        // Unsigned subtraction keeps elapsed time right across a wrap of timeGetTime.
        DWORD elapsed = now - e->last;
        // The first call waits firstDelay; later calls wait period, counted from the last firing
        // rather than a fixed grid.
        DWORD due = e->calls == 0 ? e->firstDelay : e->period;
        if (elapsed >= due) {
            e->last = now;
            std::shared_ptr<std::function<void()>> callback = e->callback;
            if (callback && *callback) (*callback)();
            ++e->calls;
            // A count of 0 never ends; otherwise the entry is marked inactive after count calls
            // and erased by the purge below.
            if (e->count == 1 || (e->count != 0 && e->calls >= e->count))
                e->active = false;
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
