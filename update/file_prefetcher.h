// Files opened ahead of need on one low-priority thread, kept open with a
// reference count and handed out as file implementations.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "platform/wintypes.h"
#include "update/critical_section.h"
#include "update/event.h"
#include "update/file.h"
#include "update/thread.h"

namespace trevlin {

class CFilePrefetcher : public CThread {
public:
    // The process's service, made on first use; its thread runs from then on.
    static CFilePrefetcher& Instance();
    ~CFilePrefetcher() override;

    // Queues name to be opened by the thread; true also when it is known already.
    bool Prefetch(const std::string& name);
    // The file of name, opened now when the thread has not done it yet; each
    // call holds one more reference. Null for an empty name.
    CFileImpl* Acquire(const std::string& name);
    // One reference less; the file is closed with the last.
    void Release(CFileImpl* file);
    // Closes and forgets what was queued and never claimed.
    void PurgeUnclaimed();
    void Clear();

    std::size_t GetEntryCount();
    // Files opened by the thread so far.
    int GetThreadOpens() const { return m_ThreadOpens; }

    void ThreadProc() override;
    // A stop request wakes the thread, which sleeps until there is work.
    void OnStop() override { m_Wake.Set(); }

private:
    CFilePrefetcher();

    struct SEntry {
        bool queued = false;
        bool loaded = false;
        int refCount = 0;
        std::string name;
        std::unique_ptr<CFileImpl> file;
    };

    std::list<SEntry> m_Entries;
    CCriticalSection m_ListLock;
    CManualResetEvent m_Wake;
    DWORD m_Creator;
    std::atomic<int> m_ThreadOpens{0};
};

bool PrefetchFile(const std::string& name);
void PurgePrefetchedFiles();

}  // namespace trevlin
