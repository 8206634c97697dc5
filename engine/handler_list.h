// The application window's ordered list of message handlers. Dispatch offers a
// message to each handler in the order they were added until one consumes it.
// Handlers may add or remove handlers (themselves included) while a message is
// being dispatched: a removed handler is not called again, an added one joins
// the walk at the end.
#pragma once

#include <list>

#include "engine/critical_section.h"
#include "engine/message_handler.h"
#include "platform/wintypes.h"

class CHandlerList {
public:
    CHandlerList() = default;
    virtual ~CHandlerList() = default;
    CHandlerList(const CHandlerList&) = delete;
    CHandlerList& operator=(const CHandlerList&) = delete;

    // Appends at the end; the list does not own the handler.
    virtual void Add(CMessageHandler* handler);
    // Takes out every occurrence of the handler.
    virtual void Remove(CMessageHandler* handler);
    virtual void Clear();
    // The first non-zero OnMessage result, or 0 when no handler consumed the message.
    virtual LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    bool Contains(CMessageHandler* handler);

private:
    void _Compact();

    std::list<CMessageHandler*> m_Handlers;  // null entries: removed during a dispatch
    int m_Dispatching = 0;
    CCriticalSection m_Lock;
};
