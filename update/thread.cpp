#include "update/thread.h"

#include <system_error>

#include "platform/system.h"

namespace trevlin {

namespace {
// The framework thread whose body runs on this host thread.
thread_local CThread* t_Current = nullptr;
}  // namespace

CThread::~CThread() {
    Join();
    // Destroyed from its own body: nobody is left to wait for it.
    if (m_Thread.joinable()) m_Thread.detach();
}

bool CThread::Start(int priority) {
    CCriticalLock lock(&m_Lock);
    Join();
    m_Started.Reset();
    m_Stop.Reset();
    m_Running = true;
    // The body gets its callback from here: it must not need this thread's lock,
    // which a Join from inside Start holds while it waits.
    std::shared_ptr<CThreadCallback> callback = m_Callback;
    try {
        m_Thread = std::thread(&CThread::_EntryPoint, this, priority, std::move(callback));
    } catch (const std::system_error&) {
        m_ThreadId = 0;
        m_Running = false;
        return false;
    }
    m_Started.Wait(INFINITE);
    return true;
}

void CThread::_EntryPoint(int priority, std::shared_ptr<CThreadCallback> callback) {
    m_ThreadId = ::GetCurrentThreadId();
    // The priority holds before the body's first instruction.
    if (priority != 0) ::SetThreadPriority(m_ThreadId, priority);
    t_Current = this;
    GetThreadRegistry().Add(this);
    m_Started.Set();
    if (callback)
        callback->Run();
    else
        ThreadProc();
    RequestStop();
    GetThreadRegistry().Remove(this);
}

void CThread::Join() {
    CCriticalLock lock(&m_Lock);
    RequestStop();
    if (!m_Thread.joinable() || m_Thread.get_id() == std::this_thread::get_id()) return;
    m_ThreadId = kNoThreadId;
    std::thread ending = std::move(m_Thread);
    // Let the ending body take the lock on its way out.
    lock.Leave();
    ending.join();
    lock.Enter();
}

void CThread::RequestStop() {
    m_Running = false;
    m_Stop.Set();
    OnStop();
}

DWORD CThread::Suspend() {
    CCriticalLock lock(&m_Lock);
    return m_Thread.joinable() ? static_cast<DWORD>(-1) : 0;
}

DWORD CThread::Resume() {
    CCriticalLock lock(&m_Lock);
    return m_Thread.joinable() ? static_cast<DWORD>(-1) : 0;
}

int CThread::GetPriority() {
    CCriticalLock lock(&m_Lock);
    if (!m_Thread.joinable()) return 0;
    return ::GetThreadPriority(m_ThreadId.load());
}

bool CThread::SetPriority(int priority) {
    CCriticalLock lock(&m_Lock);
    if (!m_Thread.joinable()) return false;
    return ::SetThreadPriority(m_ThreadId.load(), priority) != FALSE;
}

bool CThread::WaitStop(DWORD ms) {
    if (ms != 0 && m_ThreadId.load() == ::GetCurrentThreadId()) return m_Stop.Wait(ms) == WAIT_OBJECT_0;
    return !m_Running.load();
}

bool CThread::StartWithCallback(CThreadCallback* callback, int priority) {
    CCriticalLock lock(&m_Lock);
    SetCallback(callback);
    return Start(priority);
}

void CThread::SetCallback(CThreadCallback* callback) {
    CCriticalLock lock(&m_Lock);
    m_Callback.reset(callback);
}

void CThreadRegistry::Add(CThread* thread) {
    {
        CCriticalLock lock(&m_ListLock);
        m_Threads.push_back(thread);
    }
    m_Changed.Set();
    m_Emptied.Set();
}

void CThreadRegistry::Remove(CThread* thread) {
    {
        CCriticalLock lock(&m_ListLock);
        for (auto it = m_Threads.begin(); it != m_Threads.end(); ++it)
            if (*it == thread) {
                m_Threads.erase(it);
                break;
            }
    }
    m_Changed.Set();
    m_Emptied.Set();
}

std::size_t CThreadRegistry::GetCount() {
    CCriticalLock lock(&m_ListLock);
    return m_Threads.size();
}

bool CThreadRegistry::IsStopping() {
    CCriticalLock lock(&m_StoppingLock);
    return m_Stopping;
}

bool CThreadRegistry::StopAll() {
    {
        CCriticalLock lock(&m_StoppingLock);
        if (m_Stopping) return false;
        m_Stopping = true;
    }
    CCriticalLock lock(&m_ListLock);
    for (;;) {
        if (m_Threads.empty()) break;
        // The caller itself is left: known by its body's host thread too, as a
        // Join meanwhile clears the id it reports.
        if (m_Threads.size() == 1 &&
            (m_Threads.front() == t_Current || m_Threads.front()->GetThreadId() == ::GetCurrentThreadId()))
            break;
        for (CThread* t : m_Threads) t->RequestStop();
        lock.Leave();
        m_Changed.Wait(INFINITE);
        lock.Enter();
    }
    return true;
}

void CThreadRegistry::WaitUntilEmpty() {
    CCriticalLock lock(&m_ListLock);
    while (!m_Threads.empty()) {
        lock.Leave();
        m_Emptied.Wait(INFINITE);
        lock.Enter();
    }
}

CThreadRegistry& GetThreadRegistry() {
    static CThreadRegistry registry;
    return registry;
}

}  // namespace trevlin
