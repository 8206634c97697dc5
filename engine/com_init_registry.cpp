/*
 * Keeps a process-wide list of windows under one critical section. It initialises the component
 * library on the first Add and registers uninitialisation to run at exit.
 */
#include "engine/com_init_registry.h"

#include <cstdlib>

#include "platform/movie.h"

namespace {
void UninitialiseAtExit() { CoUninitialize(); }
}  // namespace

CComInitRegistry& CComInitRegistry::Get() {
    // A function-local static: its construction is serialised by the language.
    static CComInitRegistry registry;
    return registry;
}

CComInitRegistry::~CComInitRegistry() { m_Entries.clear(); }

bool CComInitRegistry::Add(HWND window) {
    CCriticalLock lock(m_Lock);
    // A window already listed is not added twice, yet the call still reports success.
    if (Find(window)) return true;
    m_Entries.push_back(std::make_unique<CComInitEntry>(window));
    if (!m_Initialised) {
        // The flag is never cleared, so removing every window does not uninitialise the library;
        // only exit does.
        m_Initialised = true;
        CoInitialize(nullptr);
        std::atexit(UninitialiseAtExit);
    }
    return true;
}

CComInitEntry* CComInitRegistry::Find(HWND window) {
    CCriticalLock lock(m_Lock);
    for (auto& entry : m_Entries)
        if (entry->GetWindow() == window) return entry.get();
    return nullptr;
}

void CComInitRegistry::Remove(HWND window) {
    CCriticalLock lock(m_Lock);
    m_Entries.remove_if([window](const std::unique_ptr<CComInitEntry>& e) { return e->GetWindow() == window; });
}

std::size_t CComInitRegistry::GetCount() {
    CCriticalLock lock(m_Lock);
    return m_Entries.size();
}
