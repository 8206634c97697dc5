// The per-thread application registry: engine code finds the application,
// program object and display changer of its own thread here, without passing
// pointers around. Every lookup is by the calling thread's id and gives null
// when nothing matches. Nothing registered is owned.
#pragma once

#include <list>

#include "engine/critical_section.h"
#include "platform/wintypes.h"

class CAppInterface;
class CProgramBase;
class CChangeDisplayDDraw;
class CMessageHandler;
class CTaskList;

class CAppManager {
public:
    static void RegisterApp(CAppInterface* app);
    static void RegisterProgram(CProgramBase* program);
    // Sets the changer of the calling thread's entry; adds no entry.
    static void SetChangeDisplay(CChangeDisplayDDraw* changer);
    // Removes every entry whose application is app.
    static void UnregisterApp(CAppInterface* app);
    // Clears the program field wherever it is program; the entries stay.
    static void UnregisterProgram(CProgramBase* program);
    static void ResetChangeDisplay(CChangeDisplayDDraw* changer);

    static CAppInterface* GetApp();
    static CProgramBase* GetProgram();
    static CChangeDisplayDDraw* GetChangeDisplay();
    // The changer of the first entry whose application is app.
    static CChangeDisplayDDraw* FindChangeDisplay(CAppInterface* app);
    static HWND GetHWnd();
    static CTaskList* GetTaskList();
    // Forwarded to the calling thread's application; nothing when it has none.
    static void AddMessageHandler(CMessageHandler* handler);
    static void RemoveMessageHandler(CMessageHandler* handler);

private:
    struct Entry {
        CAppInterface* app = nullptr;
        CProgramBase* program = nullptr;
        DWORD threadId = 0;
        CChangeDisplayDDraw* changer = nullptr;
    };

    CAppManager() = default;
    static CAppManager& _Instance();
    Entry* _Find(DWORD threadId);
    Entry& _FindOrAdd(DWORD threadId);

    std::list<Entry> m_Entries;
    CCriticalSection m_Lock;
};
