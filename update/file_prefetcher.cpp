/*
 * Runs the prefetch service: one low-priority thread opens queued names, and callers claim files
 * by name with reference counts. All entries live in m_Entries under m_ListLock. Prefetch adds
 * unclaimed entries and sets the manual-reset m_Wake. On each pass the thread opens one entry and
 * clears m_Wake once nothing else waits. Acquire opens whatever the thread has not reached.
 */
#include "update/file_prefetcher.h"

#include "platform/system.h"
#include "update/app_manager.h"

namespace trevlin {

CFilePrefetcher& CFilePrefetcher::Instance() {
    static CFilePrefetcher prefetcher;
    return prefetcher;
}

// m_Creator holds the thread that first asked for the service and is passed on by the worker when
// it starts; the worker starts here, on first use.
CFilePrefetcher::CFilePrefetcher() : m_Creator(::GetCurrentThreadId()) { Start(THREAD_PRIORITY_LOWEST); }

// Stop and wake are issued under the list lock, so the thread either sees the stop before its
// Reset or has that Reset undone by this Set.
CFilePrefetcher::~CFilePrefetcher() {
    {
        CCriticalLock lock(&m_ListLock);
        RequestStop();
        m_Wake.Set();
    }
    Clear();
    Join();
}

void CFilePrefetcher::ThreadProc() {
    CAppManager::Instance().AttachThread(m_Creator);
    while (IsRunning()) {
        {
            CCriticalLock lock(&m_ListLock);
            bool pending = false;
            bool opened = false;
            // One open per pass: the first unloaded entry is opened and marked loaded whatever the
            // result, and any further unloaded entry marks pending. The open runs under the lock,
            // so Acquire, Prefetch and Release wait for it.
            for (auto& e : m_Entries) {
                if (e.loaded) continue;
                if (!opened) {
                    e.file->Open(e.name);
                    e.loaded = true;
                    opened = true;
                    ++m_ThreadOpens;
                } else {
                    pending = true;
                }
            }
            // m_Wake is cleared only while running with nothing left, so a stop request between
            // passes is not wiped out.
            if (IsRunning() && !pending) m_Wake.Reset();
        }
        m_Wake.Wait(INFINITE);
        ::Sleep(5);
    }
}

// A name already listed, claimed or not, is not added again, and the thread is not woken.
bool CFilePrefetcher::Prefetch(const std::string& name) {
    if (name.empty()) return false;
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries)
        if (e.name == name) return true;
    SEntry entry;
    entry.queued = true;
    entry.name = name;
    entry.file = std::make_unique<CFileImpl>();
    m_Entries.push_back(std::move(entry));
    m_Wake.Set();
    return true;
}

CFileImpl* CFilePrefetcher::Acquire(const std::string& name) {
    if (name.empty()) return nullptr;
    CCriticalLock lock(&m_ListLock);
    for (auto& e : m_Entries)
        if (e.name == name) {
            // Opening here marks the entry loaded so the thread skips it; clearing queued makes
            // PurgeUnclaimed keep it.
            if (!e.loaded) e.file->Open(name);
            e.queued = false;
            e.loaded = true;
            ++e.refCount;
            return e.file.get();
        }
    // An unknown name gets an entry opened at once with one reference, even if the open fails;
    // callers check IsOpen.
    SEntry entry;
    entry.loaded = true;
    entry.refCount = 1;
    entry.name = name;
    entry.file = std::make_unique<CFileImpl>();
    entry.file->Open(name);
    m_Entries.push_back(std::move(entry));
    return m_Entries.back().file.get();
}

void CFilePrefetcher::Release(CFileImpl* file) {
    if (!file) return;
    CCriticalLock lock(&m_ListLock);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        if (it->file.get() == file) {
            // Entries are matched by object address, so a file not handed out here is ignored.
            if (--it->refCount <= 0) {
                it->file->Close();
                m_Entries.erase(it);
            }
            return;
        }
}

void CFilePrefetcher::PurgeUnclaimed() {
    CCriticalLock lock(&m_ListLock);
    // Only entries never acquired go; e.g. Prefetch("a"), Prefetch("b"), Acquire("a") leaves only
    // "a" after a purge.
    m_Entries.remove_if([](SEntry& e) {
        if (e.queued) e.file->Close();
        return e.queued;
    });
}

void CFilePrefetcher::Clear() {
    CCriticalLock lock(&m_ListLock);
    // Every entry goes whatever its references; each CFileImpl closes itself in its destructor.
    m_Entries.clear();
}

std::size_t CFilePrefetcher::GetEntryCount() {
    CCriticalLock lock(&m_ListLock);
    return m_Entries.size();
}

bool PrefetchFile(const std::string& name) { return CFilePrefetcher::Instance().Prefetch(name); }
void PurgePrefetchedFiles() { CFilePrefetcher::Instance().PurgeUnclaimed(); }

}  // namespace trevlin
