/*
 * Runs ThreadProc on a std::thread with a start handshake: _Entry records the host thread id and
 * sets m_StartedEvent, which Start waits on. m_Lock serializes Start, Join and the priority calls,
 * and _Retire is where the handle is joined or let go.
 */
#include "engine/thread.h"

#include <system_error>

#include "platform/system.h"

CThread::~CThread() {
    if (m_Thread.joinable()) {
        RequestStop();
        m_WakeEvent.Set();
        _Retire();
    }
}

void CThread::_Retire() {
    if (!m_Thread.joinable()) return;
    // std::thread::join throws when a thread joins itself, so from inside the body the handle is
    // detached instead.
    if (_IsCurrentThread()) {
        m_Thread.detach();
    } else {
        m_Thread.join();
    }
    m_ThreadId.store(0);
}

bool CThread::Start() {
    CCriticalLock lock(m_Lock);
    // Cleared first, so an old body looping on IsRunning leaves its loop before the join below.
    m_Run.store(0);
    if (m_Thread.joinable()) {
        if (!_IsCurrentThread()) m_WakeEvent.Set();
        // From the thread itself the old body goes on running, detached.
        _Retire();
    }
    m_StartedEvent.Reset();
    m_Run.store(1);
    try {
        m_Thread = std::thread(&CThread::_Entry, this);
    } catch (const std::system_error&) {
        m_ThreadId.store(0);
        return false;
    }
    m_WakeEvent.Reset();
    m_StartedEvent.Wait(0);
    return true;
}

void CThread::_Entry() {
    // Stored before the event is set, so GetThreadId and the priority calls have the id once Start
    // returns.
    m_ThreadId.store(GetCurrentThreadId());
    m_StartedEvent.Set();
    ThreadProc();
}

void CThread::Join() {
    CCriticalLock lock(m_Lock);
    m_Run.store(0);
    if (m_Thread.joinable() && !_IsCurrentThread()) {
        m_WakeEvent.Set();
        _Retire();
    }
}

DWORD CThread::Suspend() {
    CCriticalLock lock(m_Lock);
    return m_Thread.joinable() ? static_cast<DWORD>(-1) : 0;
}

DWORD CThread::Resume() {
    CCriticalLock lock(m_Lock);
    return m_Thread.joinable() ? static_cast<DWORD>(-1) : 0;
}

int CThread::GetPriority() {
    CCriticalLock lock(m_Lock);
    if (!m_Thread.joinable()) return 0;
    return GetThreadPriority(m_ThreadId.load());
}

bool CThread::SetPriority(int priority) {
    CCriticalLock lock(m_Lock);
    if (!m_Thread.joinable()) return true;
    return SetThreadPriority(m_ThreadId.load(), priority) != FALSE;
}

void CThread::WaitWake(DWORD ms) {
    if (ms != 0) m_WakeEvent.Wait(ms);
}
