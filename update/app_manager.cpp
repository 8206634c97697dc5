/*
 * Keeps a process-wide list of application entries behind one lock. Every public method takes the
 * lock, finds an entry with _FindEntry, and reads or changes it. A null key finds the entry the
 * calling thread owns or has attached to; a window key finds the entry whose application reports
 * that window. SetApp and SetProgram fill the found entry or append one owned by the caller. The
 * Remove methods erase an entry once both its application and its program are null.
 */
#include "update/app_manager.h"

#include <algorithm>

#include "platform/system.h"

namespace trevlin {

CAppManager& CAppManager::Instance() {
    static CAppManager manager;
    return manager;
}

// Callers already hold m_Lock. The first match in list order wins, so a thread attached to two
// owners gets the earlier entry. Entries with no application never match a window key.
CAppManager::SEntry* CAppManager::_FindEntry(HWND key) {
    if (!key) {
        DWORD self = ::GetCurrentThreadId();
        for (auto& e : m_Entries)
            if (e.owner == self || std::find(e.attached.begin(), e.attached.end(), self) != e.attached.end()) return &e;
        return nullptr;
    }
    for (auto& e : m_Entries)
        if (e.app && e.app->GetHWnd() == key) return &e;
    return nullptr;
}

void CAppManager::AddMessageHandler(CMessageHook* handler, HWND key) {
    CCriticalLock lock(&m_Lock);
    SEntry* e = _FindEntry(key);
    if (e && e->app) e->app->AddMessageHandler(handler);
}

void CAppManager::RemoveMessageHandler(CMessageHook* handler, HWND key) {
    CCriticalLock lock(&m_Lock);
    SEntry* e = _FindEntry(key);
    if (e && e->app) e->app->RemoveMessageHandler(handler);
}

HWND CAppManager::GetHWnd() {
    CCriticalLock lock(&m_Lock);
    SEntry* e = _FindEntry(nullptr);
    return e && e->app ? e->app->GetHWnd() : nullptr;
}

CAppBase* CAppManager::GetApp(HWND key) {
    CCriticalLock lock(&m_Lock);
    SEntry* e = _FindEntry(key);
    return e ? e->app : nullptr;
}

void* CAppManager::GetProgram(HWND key) {
    CCriticalLock lock(&m_Lock);
    SEntry* e = _FindEntry(key);
    return e ? e->program : nullptr;
}

void CAppManager::SetApp(CAppBase* app, HWND key) {
    CCriticalLock lock(&m_Lock);
    if (SEntry* e = _FindEntry(key)) {
        e->app = app;
        return;
    }
    // Also reached when a window key matches nothing: the new entry then belongs to the calling
    // thread, not to that window.
    m_Entries.push_back(SEntry{::GetCurrentThreadId(), app, nullptr, {}});
}

void CAppManager::SetProgram(void* program, HWND key) {
    CCriticalLock lock(&m_Lock);
    if (SEntry* e = _FindEntry(key)) {
        e->program = program;
        return;
    }
    m_Entries.push_back(SEntry{::GetCurrentThreadId(), nullptr, program, {}});
}

void CAppManager::RemoveApp(CAppBase* app) {
    CCriticalLock lock(&m_Lock);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        if (it->app == app) {
            it->app = nullptr;
            // Erasing ends the loop at once, so the invalidated iterator is never advanced.
            if (!it->program) m_Entries.erase(it);
            return;
        }
}

void CAppManager::RemoveProgram(void* program) {
    CCriticalLock lock(&m_Lock);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        if (it->program == program) {
            it->program = nullptr;
            if (!it->app) m_Entries.erase(it);
            return;
        }
}

void CAppManager::AttachThread(DWORD ownerThreadId) {
    CCriticalLock lock(&m_Lock);
    DWORD self = ::GetCurrentThreadId();
    // Each call appends again, so repeated attaching stores duplicate ids. Entries the owner
    // creates later are not joined.
    for (auto& e : m_Entries)
        if (e.owner == ownerThreadId) e.attached.push_back(self);
}

std::size_t CAppManager::GetEntryCount() {
    CCriticalLock lock(&m_Lock);
    return m_Entries.size();
}

}  // namespace trevlin
