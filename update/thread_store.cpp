/*
 * Keeps one 32-bit integer per thread, keyed by the calling thread's id in a locked list, and
 * builds a per-thread counted COM initialisation on it. Each store registers itself with a
 * process-wide registry when constructed; the registry's start hook marks every store registered
 * by then as detached. The COM functions share one static store and lock: the first ComInitialize
 * of a thread calls CoInitialize, and the matching last ComUninitialize calls CoUninitialize and
 * drops the thread's entry.
 */
#include "update/thread_store.h"

#include "platform/com.h"
#include "platform/system.h"
#include "update/application.h"

namespace trevlin {

CThreadValueStore::CThreadValueStore() { CThreadStoreRegistry::Instance().Register(this); }

CThreadValueStore::~CThreadValueStore() {
    Clear();
    if (!IsDetached()) CThreadStoreRegistry::Instance().Unregister(this);
}

std::int32_t* CThreadValueStore::Get() {
    CCriticalLock lock(&m_Lock);
    DWORD self = ::GetCurrentThreadId();
    for (auto& e : m_Entries)
        if (e.thread == self) return e.value.get();
    return nullptr;
}

void CThreadValueStore::Set(std::int32_t value) {
    CCriticalLock lock(&m_Lock);
    // An existing entry of this thread is overwritten, and entries are only added below, so each
    // thread has at most one entry.
    if (std::int32_t* held = Get()) {
        *held = value;
        return;
    }
    m_Entries.push_back(SEntry{::GetCurrentThreadId(), std::make_unique<std::int32_t>(value)});
}

void CThreadValueStore::Remove() {
    CCriticalLock lock(&m_Lock);
    DWORD self = ::GetCurrentThreadId();
    m_Entries.remove_if([self](const SEntry& e) { return e.thread == self; });
}

void CThreadValueStore::Clear() {
    CCriticalLock lock(&m_Lock);
    m_Entries.clear();
}

void CThreadValueStore::SetDetached(bool detached) {
    CCriticalLock lock(&m_Lock);
    m_Detached = detached;
}

bool CThreadValueStore::IsDetached() {
    CCriticalLock lock(&m_Lock);
    return m_Detached;
}

CThreadStoreRegistry::CThreadStoreRegistry() {
    // The registry is built on the first Instance call, so the hook is added once, by the first
    // store constructed.
    AddStartHook([] { CThreadStoreRegistry::Instance().DetachAll(); });
}

CThreadStoreRegistry& CThreadStoreRegistry::Instance() {
    static CThreadStoreRegistry registry;
    return registry;
}

void CThreadStoreRegistry::Register(CThreadValueStore* store) {
    CCriticalLock lock(&m_Lock);
    m_Stores.push_back(store);
}

void CThreadStoreRegistry::Unregister(CThreadValueStore* store) {
    CCriticalLock lock(&m_Lock);
    m_Stores.remove(store);
}

void CThreadStoreRegistry::DetachAll() {
    CCriticalLock lock(&m_Lock);
    for (auto* store : m_Stores) store->SetDetached(true);
}

std::size_t CThreadStoreRegistry::GetCount() {
    CCriticalLock lock(&m_Lock);
    return m_Stores.size();
}

namespace {

struct SCom {
    CCriticalSection lock;
    CThreadValueStore counts;
};

SCom& Com() {
    static SCom com;
    return com;
}

}  // namespace

bool ComInitialize() {
    SCom& com = Com();
    CCriticalLock lock(&com.lock);
    // A thread without an entry starts at 0, which marks it as not yet initialised.
    if (!com.counts.Get()) com.counts.Set(0);
    std::int32_t* count = com.counts.Get();
    // Only a count of 0 calls CoInitialize. On failure the new entry is dropped so GetComCount
    // reports 0, and the next call tries again.
    if (*count == 0 && FAILED(CoInitialize(nullptr))) {
        com.counts.Remove();
        return false;
    }
    // Example: two calls give a count of 2. The first ComUninitialize leaves 1, and the second
    // reaches 0 and uninitialises.
    ++*count;
    return true;
}

void ComUninitialize() {
    SCom& com = Com();
    CCriticalLock lock(&com.lock);
    std::int32_t* count = com.counts.Get();
    // A thread that never initialised, or whose initialisation failed, has no entry and changes
    // nothing.
    if (!count) return;
    if (--*count <= 0) {
        CoUninitialize();
        com.counts.Remove();
    }
}

int GetComCount() {
    std::int32_t* count = Com().counts.Get();
    return count ? *count : 0;
}

}  // namespace trevlin
