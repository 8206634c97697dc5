// The application's timed tasks, fired by its message pump on its own thread.
// Records are owned by the list; tasks by whoever added them.
#pragma once

#include <list>

#include "engine/timed_task.h"
#include "engine/timer.h"
#include "platform/wintypes.h"

class CTaskList {
public:
    CTaskList() = default;
    virtual ~CTaskList() { Clear(); }
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    // Adds a task that fires firstDelay ms from now and then, with repeat, every
    // interval ms measured from the end of its previous run. Returns its id.
    DWORD Add(CTimedTask* task, DWORD interval, DWORD firstDelay, bool repeat);
    // Marks the task removed: it is not fired again, and goes at the end of the
    // current or next Tick.
    void Remove(DWORD id);
    // Deletes the task at once (inside Tick, the record being fired is only marked).
    void RemoveNow(DWORD id);
    void Purge();
    // Deletes every record (inside Tick, marks them instead).
    void Clear();
    void MarkAllRemoved();
    // The id of the record being fired; 0 outside Tick.
    DWORD GetFirstTaskId() const;
    // Fires the due tasks in list order, then purges.
    void Tick();
    bool IsEmpty() const { return m_Tasks.empty(); }

protected:
    DWORD m_NextId = 1;

private:
    struct Record {
        DWORD id = 0;
        CTimedTask* task = nullptr;
        DWORD firstDelay = 0;
        DWORD interval = 0;
        bool repeat = false;
        bool waitingFirst = true;
        CTimer timer;
        bool removed = false;
    };
    void _Fire(Record& record);

    std::list<Record> m_Tasks;
    Record* m_Cursor = nullptr;
    bool m_Ticking = false;
};
