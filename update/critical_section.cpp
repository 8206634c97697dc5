#include "update/critical_section.h"

#include "update/debug_print.h"
#include "update/format.h"

namespace trevlin {

CCriticalSection::~CCriticalSection() {
    if (m_Count.load() > 0) {
        DebugPrint("%s", Sjis("CCriticalSection::~CCriticalSection() Leave()されていないまま解放されようとしている。").c_str());
        // Only the holder can give the section back; another thread's entries
        // stay (the section is about to vanish under it either way).
        while (m_Count.load() > 0 && IsHeldByCaller()) Leave();
    }
}

void CCriticalSection::Enter() {
    m_Mutex.lock();
    m_Owner.store(std::this_thread::get_id());
    ++m_Count;
}

void CCriticalSection::Leave() {
    if (m_Count.load() == 0) {
        DebugPrint("%s", Sjis("CCriticalSection::Leave() Enter()されていないのにLeave()が呼び出された。").c_str());
        return;
    }
    // Unlocking a section another thread holds would hand it to nobody; the
    // caller gets a report instead.
    if (!IsHeldByCaller()) {
        DebugPrint("%s", Sjis("CCriticalSection::Leave() Enter()していないスレッドからLeave()が呼び出された。").c_str());
        return;
    }
    if (--m_Count == 0) m_Owner.store(std::thread::id{});
    m_Mutex.unlock();
}

CCriticalLock::CCriticalLock(CCriticalSection* section) : m_Section(section) {
    if (!section) DebugPrint("%s", Sjis("CCriticalLock::CCriticalLock() 無効なクリティカルセクションが渡された。").c_str());
    Enter();
}

CCriticalLock::~CCriticalLock() {
    while (m_Count > 0) Leave();
}

void CCriticalLock::Enter() {
    if (m_Section) m_Section->Enter();
    ++m_Count;
}

void CCriticalLock::Leave() {
    if (m_Count == 0) {
        DebugPrint("%s", Sjis("CCriticalLock::Leave() Enter()されていないのにLeaveが呼び出された。").c_str());
        return;
    }
    --m_Count;
    if (m_Section) m_Section->Leave();
}

}  // namespace trevlin
