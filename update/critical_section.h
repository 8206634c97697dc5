// The framework's lock: a recursive section that counts its entries and reports
// misuse through DebugPrint instead of stopping the program, and a scoped holder.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace trevlin {

class CCriticalSection {
public:
    CCriticalSection() = default;
    virtual ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    virtual void Enter();
    // Refused (reported, nothing changed) when the section is not entered, or
    // when the caller is not the thread that holds it.
    virtual void Leave();

    // Entries not yet left.
    int GetEntryCount() const { return m_Count.load(); }
    bool IsHeldByCaller() const { return m_Owner.load() == std::this_thread::get_id(); }

private:
    std::recursive_mutex m_Mutex;
    std::atomic<std::thread::id> m_Owner{};
    std::atomic<int> m_Count{0};
};

class CCriticalLock {
public:
    // Enters section at once; a null section is reported and holds nothing.
    explicit CCriticalLock(CCriticalSection* section);
    virtual ~CCriticalLock();
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;

    virtual void Enter();
    virtual void Leave();

    int GetEntryCount() const { return m_Count; }

private:
    CCriticalSection* m_Section;
    int m_Count = 0;
};

}  // namespace trevlin
