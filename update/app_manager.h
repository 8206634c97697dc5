// The per-thread application registry: one entry per application thread
// {owner thread, application, program object, attached threads}, found from the
// calling thread (its own entry or one it attached to) or by window handle.
#pragma once

#include <list>
#include <vector>

#include "platform/wintypes.h"
#include "update/app_base.h"
#include "update/critical_section.h"

namespace trevlin {

class CAppManager {
public:
    static CAppManager& Instance();

    struct SEntry {
        DWORD owner = 0;
        CAppBase* app = nullptr;
        void* program = nullptr;
        std::vector<DWORD> attached;
    };

    // The window of the calling thread's application; null without one.
    HWND GetHWnd();
    // key 0: the calling thread's entry; otherwise the entry whose application
    // reports that window.
    CAppBase* GetApp(HWND key = nullptr);
    void* GetProgram(HWND key = nullptr);
    // Sets it in the entry found by key, or in a new entry of the calling thread.
    void SetApp(CAppBase* app, HWND key = nullptr);
    void SetProgram(void* program, HWND key = nullptr);
    // Clears it in the first entry holding it; the entry goes when both are null.
    void RemoveApp(CAppBase* app);
    void RemoveProgram(void* program);
    // Forwarded to the message handlers of the application found by key
    // (0: the calling thread's); nothing without one.
    void AddMessageHandler(CMessageHook* handler, HWND key = nullptr);
    void RemoveMessageHandler(CMessageHook* handler, HWND key = nullptr);
    // The calling thread joins every entry owned by ownerThreadId.
    void AttachThread(DWORD ownerThreadId);

    std::size_t GetEntryCount();

private:
    SEntry* _FindEntry(HWND key);

    std::list<SEntry> m_Entries;
    CCriticalSection m_Lock;
};

}  // namespace trevlin
