// Values kept per thread (one integer each), and the per-thread counted COM
// initialisation built on them.
#pragma once

#include <list>
#include <memory>

#include "platform/wintypes.h"
#include "update/critical_section.h"

namespace trevlin {

class CThreadValueStore {
public:
    // Registers itself with the process's store registry.
    CThreadValueStore();
    // Clears; unregisters unless detached.
    ~CThreadValueStore();
    CThreadValueStore(const CThreadValueStore&) = delete;
    CThreadValueStore& operator=(const CThreadValueStore&) = delete;

    // The calling thread's value, or null.
    std::int32_t* Get();
    void Set(std::int32_t value);
    void Remove();
    void Clear();
    void SetDetached(bool detached);
    bool IsDetached();

private:
    struct SEntry {
        DWORD thread;
        std::unique_ptr<std::int32_t> value;
    };
    std::list<SEntry> m_Entries;
    bool m_Detached = false;
    CCriticalSection m_Lock;
};

class CThreadStoreRegistry {
public:
    static CThreadStoreRegistry& Instance();
    void Register(CThreadValueStore* store);
    // Removes every occurrence.
    void Unregister(CThreadValueStore* store);
    // Marks every store registered now as detached (the application's start hook).
    void DetachAll();
    std::size_t GetCount();

private:
    CThreadStoreRegistry();
    std::list<CThreadValueStore*> m_Stores;
    CCriticalSection m_Lock;
};

// The first call of a thread initialises COM; later ones count. False (and no
// count) when the initialisation fails.
bool ComInitialize();
// The last one of a thread uninitialises COM; more do nothing.
void ComUninitialize();
// The calling thread's count (0 without one).
int GetComCount();

}  // namespace trevlin
