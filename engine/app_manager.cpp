/*
 * A process-wide list of entries, one per thread that registered, each pairing a thread id with
 * its application, program object and display changer. Every public call takes m_Lock. Registering
 * adds the calling thread's entry on first use, and lookups scan the list in order. Entries are
 * removed only by UnregisterApp.
 */
#include "engine/app_manager.h"

#include "engine/app_interface.h"
#include "platform/system.h"

CAppManager& CAppManager::_Instance() {
    // Made on the first call and shared by every thread.
    static CAppManager instance;
    return instance;
}

CAppManager::Entry* CAppManager::_Find(DWORD threadId) {
    for (auto& e : m_Entries)
        if (e.threadId == threadId) return &e;
    return nullptr;
}

CAppManager::Entry& CAppManager::_FindOrAdd(DWORD threadId) {
    if (Entry* e = _Find(threadId)) return *e;
    // A std::list keeps the Entry pointers returned by _Find valid while other entries are added.
    m_Entries.push_back(Entry{nullptr, nullptr, threadId, nullptr});
    return m_Entries.back();
}

void CAppManager::RegisterApp(CAppInterface* app) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    // A second registration on the same thread replaces the application in that thread's one
    // entry.
    self._FindOrAdd(GetCurrentThreadId()).app = app;
}

void CAppManager::RegisterProgram(CProgramBase* program) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    self._FindOrAdd(GetCurrentThreadId()).program = program;
}

void CAppManager::SetChangeDisplay(CChangeDisplayDDraw* changer) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    // A thread with no entry yet loses the changer, so RegisterApp or RegisterProgram has to come
    // first.
    if (Entry* e = self._Find(GetCurrentThreadId())) e->changer = changer;
}

void CAppManager::UnregisterApp(CAppInterface* app) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    // Removing the entry also drops its program and changer.
    self.m_Entries.remove_if([app](const Entry& e) { return e.app == app; });
}

void CAppManager::UnregisterProgram(CProgramBase* program) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    // This matches across all threads, not only the caller's.
    for (auto& e : self.m_Entries)
        if (e.program == program) e.program = nullptr;
}

void CAppManager::ResetChangeDisplay(CChangeDisplayDDraw* changer) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    for (auto& e : self.m_Entries)
        if (e.changer == changer) e.changer = nullptr;
}

CAppInterface* CAppManager::GetApp() {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    Entry* e = self._Find(GetCurrentThreadId());
    return e ? e->app : nullptr;
}

CProgramBase* CAppManager::GetProgram() {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    Entry* e = self._Find(GetCurrentThreadId());
    return e ? e->program : nullptr;
}

CChangeDisplayDDraw* CAppManager::GetChangeDisplay() {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    Entry* e = self._Find(GetCurrentThreadId());
    return e ? e->changer : nullptr;
}

CChangeDisplayDDraw* CAppManager::FindChangeDisplay(CAppInterface* app) {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    for (auto& e : self.m_Entries)
        if (e.app == app) return e.changer;
    return nullptr;
}

HWND CAppManager::GetHWnd() {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    // GetApp takes m_Lock again on this thread, so this relies on the lock being re-entrant for
    // its owner. The application's GetHWnd also runs under the lock.
    CAppInterface* app = GetApp();
    return app ? app->GetHWnd() : nullptr;
}

CTaskList* CAppManager::GetTaskList() {
    CAppManager& self = _Instance();
    CCriticalLock lock(self.m_Lock);
    CAppInterface* app = GetApp();
    // As in GetHWnd, the lock is taken twice on one thread.
    return app ? app->GetTaskList() : nullptr;
}

// The registry's lock is not held while the application's handler list is
// changed: message dispatch holds that list's lock and then asks the registry
// (for the display changer), so holding both here in the other order could
// deadlock against a dispatching thread.
void CAppManager::AddMessageHandler(CMessageHandler* handler) {
    if (CAppInterface* app = GetApp()) app->AddMessageHandler(handler);
}

void CAppManager::RemoveMessageHandler(CMessageHandler* handler) {
    if (CAppInterface* app = GetApp()) app->RemoveMessageHandler(handler);
}
