// The lock every shared engine object owns, and its scoped holder.
#pragma once

#include <mutex>

// Recursive for its owner thread: locked methods may call other locked methods.
class CCriticalSection {
public:
    CCriticalSection() = default;
    virtual ~CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    virtual void Enter() { m_Mutex.lock(); }
    virtual void Leave() { m_Mutex.unlock(); }

private:
    std::recursive_mutex m_Mutex;
};

// Holds section from construction to destruction; a null section means no locking.
class CCriticalLock {
public:
    explicit CCriticalLock(CCriticalSection* section) : m_Section(section) {
        if (m_Section) m_Section->Enter();
    }
    explicit CCriticalLock(CCriticalSection& section) : CCriticalLock(&section) {}
    ~CCriticalLock() {
        if (m_Section) m_Section->Leave();
    }
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;

private:
    CCriticalSection* m_Section;
};
