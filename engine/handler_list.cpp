/*
 * Keeps the handler list walkable during Dispatch: m_Dispatching counts nested walks, removals
 * meanwhile blank nodes to null so no iterator is invalidated, and the outermost walk compacts
 * them away.
 */
#include "engine/handler_list.h"

#include <algorithm>

void CHandlerList::Add(CMessageHandler* handler) {
    CCriticalLock lock(m_Lock);
    // std::list push_back invalidates no iterator, so a walk in progress still reaches the new
    // handler.
    m_Handlers.push_back(handler);
}

void CHandlerList::Remove(CMessageHandler* handler) {
    CCriticalLock lock(m_Lock);
    if (m_Dispatching) {
        // A walk is under way over these nodes: blank them, and drop them when it ends.
        std::replace(m_Handlers.begin(), m_Handlers.end(), handler, static_cast<CMessageHandler*>(nullptr));
    } else {
        m_Handlers.remove(handler);
    }
}

void CHandlerList::Clear() {
    CCriticalLock lock(m_Lock);
    if (m_Dispatching)
        std::fill(m_Handlers.begin(), m_Handlers.end(), nullptr);
    else
        m_Handlers.clear();
}

bool CHandlerList::Contains(CMessageHandler* handler) {
    CCriticalLock lock(m_Lock);
    // The null test keeps a null query from matching blanked nodes.
    return handler && std::find(m_Handlers.begin(), m_Handlers.end(), handler) != m_Handlers.end();
}

void CHandlerList::_Compact() { m_Handlers.remove(nullptr); }

LRESULT CHandlerList::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CCriticalLock lock(m_Lock);
    ++m_Dispatching;
    LRESULT result = 0;
    for (auto it = m_Handlers.begin(); it != m_Handlers.end() && result == 0; ++it) {
        if (CMessageHandler* handler = *it) result = handler->OnMessage(hwnd, msg, wParam, lParam);
    }
    // Only the outermost walk compacts, since an outer walk may still point at a blanked node.
    if (--m_Dispatching == 0) _Compact();
    return result;
}
