// The windows that use the component library. The first window ever
// registered initialises the library for the process; it stays initialised
// until the process exits.
#pragma once

#include <list>
#include <memory>

#include "engine/critical_section.h"
#include "platform/wintypes.h"

class CComInitEntry {
public:
    explicit CComInitEntry(HWND window) : m_Window(window) {}
    virtual ~CComInitEntry() = default;
    HWND GetWindow() const { return m_Window; }

private:
    HWND m_Window;
};

class CComInitRegistry {
public:
    // The process's registry, built on first use and destroyed at exit.
    static CComInitRegistry& Get();
    virtual ~CComInitRegistry();

    // Registers a window once; always true.
    bool Add(HWND window);
    CComInitEntry* Find(HWND window);
    void Remove(HWND window);
    std::size_t GetCount();

private:
    CComInitRegistry() = default;

    std::list<std::unique_ptr<CComInitEntry>> m_Entries;
    CCriticalSection m_Lock;
    bool m_Initialised = false;
};
