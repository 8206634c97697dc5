/*
 * Builds events on one process-wide mutex and condition variable. Set changes a state under that
 * mutex and wakes every waiter, and each waiter rechecks its own condition, so Wait and
 * WaitMultiple can watch any mix of events. An auto-reset event is consumed by the waiter that
 * sees it, while that waiter still holds the mutex. m_Signaled, kept under each event's own lock,
 * only records Set and Reset.
 */
#include "engine/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// All events share one mutex and one condition variable, so that a wait on
// several events sees any of them change.
struct CEventState {
    bool manual = false;
    bool signaled = false;
};

namespace {

std::mutex& EventMutex() {
    static std::mutex m;
    return m;
}

std::condition_variable& EventChanged() {
    static std::condition_variable cv;
    return cv;
}

// Waits under lock until ready() or the time-out; INFINITE waits forever.
template <typename Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lock, DWORD ms, Ready ready) {
    // INFINITE waits with no deadline; wait_for returns the condition's last value, and false
    // means the time ran out.
    if (ms == INFINITE) {
        EventChanged().wait(lock, ready);
        return true;
    }
    return EventChanged().wait_for(lock, std::chrono::milliseconds(ms), ready);
}

}  // namespace

CEvent::CEvent(bool manualReset) : m_State(new CEventState{manualReset, false}) {}

CEvent::~CEvent() { delete m_State; }

void CEvent::Set() {
    CCriticalLock lock(m_Lock);
    {
        std::lock_guard<std::mutex> guard(EventMutex());
        m_State->signaled = true;
    }
    EventChanged().notify_all();
    m_Signaled = true;
}

void CEvent::Reset() {
    CCriticalLock lock(m_Lock);
    {
        std::lock_guard<std::mutex> guard(EventMutex());
        m_State->signaled = false;
    }
    m_Signaled = false;
}

DWORD CEvent::Wait(DWORD ms) {
    std::unique_lock<std::mutex> lock(EventMutex());
    // A time-out of 0 becomes an unbounded wait here, whereas WaitMultiple polls on 0.
    if (!WaitUntil(lock, ms == 0 ? INFINITE : ms, [this] { return m_State->signaled; })) return WAIT_TIMEOUT;
    if (!m_State->manual) m_State->signaled = false;
    return WAIT_OBJECT_0;
}

bool CEvent::IsSignaled() {
    CCriticalLock lock(m_Lock);
    return m_Signaled;
}

DWORD CEvent::WaitMultiple(DWORD count, CEvent* const* events, bool waitAll, DWORD ms) {
    if (count == 0 || !events) return WAIT_FAILED;
    std::vector<CEventState*> states(count);
    for (DWORD i = 0; i < count; ++i) {
        if (!events[i]) return WAIT_FAILED;
        states[i] = events[i]->GetHandle();
    }
    std::unique_lock<std::mutex> lock(EventMutex());
    DWORD found = 0;
    // With waitAll, every state must be signalled; otherwise the first signalled state in array
    // order wins and its index is kept in found.
    auto ready = [&] {
        if (waitAll) {
            for (auto* s : states)
                if (!s->signaled) return false;
            return true;
        }
        for (DWORD i = 0; i < count; ++i) {
            if (states[i]->signaled) {
                found = i;
                return true;
            }
        }
        return false;
    };
    if (!WaitUntil(lock, ms, ready)) return WAIT_TIMEOUT;
    // Auto-reset events are consumed only once all are seen set together, so none is taken while
    // others are still unset.
    if (waitAll) {
        for (auto* s : states)
            if (!s->manual) s->signaled = false;
        return WAIT_OBJECT_0;
    }
    if (!states[found]->manual) states[found]->signaled = false;
    return WAIT_OBJECT_0 + found;
}
