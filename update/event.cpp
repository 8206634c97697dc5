/*
 * Implements events as flags in heap objects that share one process-wide mutex and condition
 * variable. Set raises an object's flag under the shared mutex and wakes every waiter, and each
 * waiter rechecks its own objects, so one wake-up serves waits on any mix of events. WaitOn is the
 * wait path for CEvent::Wait and for both WaitForEvents overloads. It clears auto-reset flags
 * while still holding the mutex, so only one wait-any consumes each Set. Each CEvent also keeps
 * m_Signaled under its own lock, and only Set and Reset change it.
 */
#include "update/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace trevlin {

// manualReset decides whether a completed wait leaves state set; once the object is published,
// state is read and changed only under g_EventMutex.
struct SEventObject {
    bool manualReset = false;
    bool state = false;
};

namespace {

// One lock and one wake-up for every event object: a wait on several events
// needs to hear any of them, and the tool's events are few.
std::mutex g_EventMutex;
std::condition_variable g_EventWake;

// The handles were read before the shared lock is taken; a null among them (an event without a
// handle) fails the whole wait before anything is touched.
DWORD WaitOn(std::vector<SEventObject*> objects, bool waitAll, DWORD ms) {
    if (objects.empty()) return WAIT_FAILED;
    for (auto* o : objects)
        if (!o) return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(g_EventMutex);
    DWORD which = WAIT_TIMEOUT;
    // The predicate both tests and records the answer in which: with waitAll every flag must be
    // set and which is WAIT_OBJECT_0; otherwise the lowest set index wins, e.g. objects {clear,
    // set, set} give WAIT_OBJECT_0 + 1.
    auto ready = [&] {
        if (waitAll) {
            for (auto* o : objects)
                if (!o->state) return false;
            which = WAIT_OBJECT_0;
            return true;
        }
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->state) {
                which = WAIT_OBJECT_0 + static_cast<DWORD>(i);
                return true;
            }
        return false;
    };
    bool signalled;
    if (ms == INFINITE) {
        g_EventWake.wait(lock, ready);
        signalled = true;
    } else {
        // wait_for returns the predicate's final value, so a flag set just as time runs out still
        // counts; ms 0 tests the flags once.
        signalled = g_EventWake.wait_for(lock, std::chrono::milliseconds(ms), ready);
    }
    if (!signalled) return WAIT_TIMEOUT;
    // Released: auto-reset events clear themselves.
    if (waitAll) {
        for (auto* o : objects)
            if (!o->manualReset) o->state = false;
    } else {
        SEventObject* o = objects[which - WAIT_OBJECT_0];
        if (!o->manualReset) o->state = false;
    }
    return which;
}

}  // namespace

CEvent::CEvent() { _Create(false); }
CEvent::CEvent(bool manualReset) { _Create(manualReset); }

CEvent::~CEvent() { Close(); }

bool CEvent::_Create(bool manualReset) {
    CCriticalLock lock(&m_Lock);
    // Closing first means a repeated Create deletes the previous object and starts again with a
    // clear flag.
    Close();
    m_Handle = new SEventObject{manualReset, false};
    m_Signaled = false;
    return true;
}

bool CEvent::Create() { return _Create(false); }

void CEvent::Close() {
    CCriticalLock lock(&m_Lock);
    if (!m_Handle) return;
    {
        std::lock_guard<std::mutex> guard(g_EventMutex);
        delete m_Handle;
        m_Handle = nullptr;
    }
}

bool CEvent::Set() {
    CCriticalLock lock(&m_Lock);
    if (!m_Handle) return false;
    {
        std::lock_guard<std::mutex> guard(g_EventMutex);
        m_Handle->state = true;
    }
    // notify_all is needed because waiters on other events share this condition variable and each
    // must recheck its own flags.
    g_EventWake.notify_all();
    m_Signaled = true;
    return true;
}

bool CEvent::Reset() {
    CCriticalLock lock(&m_Lock);
    if (!m_Handle) return false;
    {
        std::lock_guard<std::mutex> guard(g_EventMutex);
        // No wake-up follows, since clearing a flag can release no waiter.
        m_Handle->state = false;
    }
    m_Signaled = false;
    return true;
}

DWORD CEvent::Wait(DWORD ms) { return WaitOn({GetHandle()}, false, ms); }

// Reports the owner's last Set or Reset, which a wait that consumes an auto-reset flag leaves
// unchanged.
bool CEvent::IsSignaled() {
    CCriticalLock lock(&m_Lock);
    return m_Signaled;
}

SEventObject* CEvent::GetHandle() {
    CCriticalLock lock(&m_Lock);
    return m_Handle;
}

CManualResetEvent::CManualResetEvent() : CEvent(true) {}

bool CManualResetEvent::Create() { return _Create(true); }

// events points at count contiguous CEvent objects; the handle vector keeps their order, so index
// i in the result maps back to events[i].
DWORD WaitForEvents(int count, CEvent* events, bool waitAll, DWORD ms) {
    if (count <= 0 || !events) return WAIT_FAILED;
    std::vector<SEventObject*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(events[i].GetHandle());
    return WaitOn(std::move(objects), waitAll, ms);
}

DWORD WaitForEvents(int count, CEvent* const* events, bool waitAll, DWORD ms) {
    if (count <= 0 || !events) return WAIT_FAILED;
    std::vector<SEventObject*> objects;
    // A null pointer in the list becomes a null handle, which makes WaitOn return WAIT_FAILED.
    for (int i = 0; i < count; ++i) objects.push_back(events[i] ? events[i]->GetHandle() : nullptr);
    return WaitOn(std::move(objects), waitAll, ms);
}

}  // namespace trevlin
