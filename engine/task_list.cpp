#include "engine/task_list.h"

DWORD CTaskList::Add(CTimedTask* task, DWORD interval, DWORD firstDelay, bool repeat) {
    Record& record = m_Tasks.emplace_back();
    record.id = m_NextId;
    record.task = task;
    record.firstDelay = firstDelay;
    record.interval = interval;
    record.repeat = repeat;
    record.timer.Create();
    record.timer.Restart();
    ++m_NextId;
    if (m_NextId >= 0xFFFFFFFEu) m_NextId = 1;
    return record.id;
}

void CTaskList::Remove(DWORD id) {
    for (auto& r : m_Tasks)
        if (r.id == id) r.removed = true;
}

void CTaskList::RemoveNow(DWORD id) {
    for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it) {
        if (it->id != id) continue;
        if (&*it == m_Cursor) {
            it->removed = true;  // the walk still stands on it
        } else {
            m_Tasks.erase(it);
        }
        return;
    }
}

void CTaskList::Purge() {
    m_Tasks.remove_if([this](const Record& r) { return r.removed && &r != m_Cursor; });
}

void CTaskList::Clear() {
    if (m_Ticking) {
        MarkAllRemoved();
        return;
    }
    m_Tasks.clear();
}

void CTaskList::MarkAllRemoved() {
    for (auto& r : m_Tasks) r.removed = true;
}

DWORD CTaskList::GetFirstTaskId() const { return m_Cursor ? m_Cursor->id : 0; }

void CTaskList::_Fire(Record& record) {
    if (record.task) record.task->Run();
    record.timer.Restart();
}

void CTaskList::Tick() {
    if (m_Tasks.empty() || m_Ticking) return;
    m_Ticking = true;
    // Records appended by a running task are visited in the same walk; records
    // removed before their turn (by an earlier task of this walk, or since the
    // last walk) are not fired: their task may be re-armed or gone.
    for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it) {
        Record& r = *it;
        if (r.removed) continue;
        m_Cursor = &r;
        if (r.waitingFirst) {
            if (r.timer.Elapsed() >= r.firstDelay) {
                r.waitingFirst = false;
                _Fire(r);
                if (!r.repeat) Remove(r.id);
            }
        } else if (r.timer.Elapsed() >= r.interval) {
            _Fire(r);
        }
    }
    m_Cursor = nullptr;
    m_Ticking = false;
    Purge();
}
