/*
 * Emulates a Win32-style window system on top of a host backend: per-thread message queues,
 * cross-thread sends, window classes, windows, menus, icons, host input events and the scaling and
 * pixel conversion of each window's picture. Host events (OnHost*) are turned into messages posted
 * to the queue of the thread that created the window, and Peek hands them out while updating that
 * thread's key state. A window is kept in a table under m_Lock and its messages in a queue under
 * m_QueueLock; where both are needed, m_Lock is taken first. One CWindowSystem exists at a time,
 * created lazily and swapped out by ResetWindowSystem, and per-thread guards name it by serial
 * number.
 */
#include "platform/window_system.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include "platform/backend.h"
#include "platform/direct_draw.h"
#include "platform/input_method.h"
#include "platform/system.h"
#include "platform/window_controls.h"

namespace {

// Posts are refused once a thread's queue holds this many messages, so a thread that stops pumping
// cannot grow its queue without bound.
constexpr std::size_t kQueueLimit = 10000;

// Guards g_System itself; the system's own state has its own locks.
std::mutex g_SystemLock;
std::unique_ptr<CWindowSystem> g_System;
// Starts at 1 so that a guard's serial of 0 always means "not bound to any system".
std::atomic<unsigned> g_NextSerial{1};
// Set once this thread's guard is gone: the thread is ending.
thread_local bool t_GuardGone = false;
// 0 means not asked yet; the atfork handler also sets it back to 0.
thread_local DWORD t_ThreadId = 0;

// The calling thread's id, asked of the host (a system call) once per thread.
// A forked child's one thread has a new id, so the child asks again.
DWORD ThisThread() {
    // call_once registers the child handler a single time per process; in a forked child it runs
    // on the one thread there, so that thread asks the host again on its next call.
    if (!t_ThreadId) {
        static std::once_flag once;
        std::call_once(once, [] { pthread_atfork(nullptr, nullptr, [] { t_ThreadId = 0; }); });
        t_ThreadId = GetCurrentThreadId();
    }
    return t_ThreadId;
}

// Class names compare without regard to ASCII case: "MyClass" and "MYCLASS" give the same key
// "myclass". A null name gives the empty key.
std::string ClassKey(const char* name) {
    std::string key = name ? name : "";
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace

// Created on first use, headless or desktop as the backend says; the reference stays usable until
// ResetWindowSystem replaces the system.
CWindowSystem& GetWindowSystem() {
    std::lock_guard<std::mutex> lock(g_SystemLock);
    if (!g_System) g_System = GetBackend().IsHeadless() ? CreateHeadlessWindowSystem() : CreateDesktopWindowSystem();
    return *g_System;
}

// The old system is taken out under the lock but shut down after it is released, so a thread
// ending meanwhile (whose guard takes g_SystemLock) is not held up while _Shutdown waits for
// senders.
void ResetWindowSystem() {
    std::unique_ptr<CWindowSystem> old;
    {
        std::lock_guard<std::mutex> lock(g_SystemLock);
        old = std::move(g_System);
    }
    // Callers still waiting on the old system's windows get 0 before it goes.
    if (old) old->_Shutdown();
    // Handles of the next system start again, so per-handle control data of the old one must not
    // be found under them.
    ForgetWindowControls();
}

// Made on a thread the first time it uses its queue; destroyed when the thread
// ends, which tells the window system that nothing sent to the thread's
// windows will run any more. It names the system by serial number, so a guard
// outliving a reset leaves the new system alone.
class CThreadQueueGuard {
public:
    // The flag is set first so that a later _WatchThisThread on this thread, during the rest of
    // thread teardown, does not touch the guard being destroyed.
    ~CThreadQueueGuard() {
        t_GuardGone = true;
        if (!m_Serial) return;
        std::lock_guard<std::mutex> lock(g_SystemLock);
        // Only the system this guard was bound to is told; after a reset the serial differs and
        // the new system keeps the thread's queue.
        if (g_System && g_System->m_Serial == m_Serial) g_System->_ThreadEnded(m_Thread);
    }
    unsigned m_Serial = 0;
    DWORD m_Thread = 0;
};

// Each system gets a distinct serial: the first gets 1, the next 2.
CWindowSystem::CWindowSystem() : m_Serial(g_NextSerial.fetch_add(1)) {}
CWindowSystem::~CWindowSystem() { _Shutdown(); }

// Created on first request, under its own lock, so it can be asked for from any thread.
CInputMethod& CWindowSystem::GetInputMethod() {
    std::lock_guard<std::mutex> lock(m_InputMethodLock);
    if (!m_InputMethod) {
        m_InputMethod = GetBackend().IsHeadless() ? CreateHeadlessInputMethod(*this) : CreateDesktopInputMethod(*this);
    }
    return *m_InputMethod;
}

// The lock is declared after gone, so it is released first and the input method is destroyed
// without m_InputMethodLock held.
void CWindowSystem::_ReleaseInputMethod() {
    std::unique_ptr<CInputMethod> gone;
    std::lock_guard<std::mutex> lock(m_InputMethodLock);
    gone = std::move(m_InputMethod);
}

// --- queues -----------------------------------------------------------------

CWindowSystem::Queue& CWindowSystem::_Queue(DWORD threadId) { return m_Queues[threadId]; }

// time is the tick count at the moment the message is made, not when it is handed out.
MSG CWindowSystem::_Make(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    return m;
}

// Returns FALSE when the target thread has ended or its queue is full. Example: moves to (10,10)
// then (12,11) for the same window leave one WM_MOUSEMOVE carrying (12,11).
BOOL CWindowSystem::Post(DWORD threadId, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, char32_t character) {
    MSG m = _Make(hwnd, msg, wParam, lParam);
    m.character = character;
    std::lock_guard<std::mutex> lock(m_QueueLock);
    Queue& q = _Queue(threadId);
    if (q.ended) return FALSE;  // nobody would take it
    // A run of mouse moves for one window collapses into the newest.
    if (msg == WM_MOUSEMOVE && !q.messages.empty() && q.messages.back().message == WM_MOUSEMOVE &&
        q.messages.back().hwnd == hwnd) {
        // Replacing the newest message needs no room, so coalescing still works when the queue is
        // at its limit.
        q.messages.back() = m;
        return TRUE;
    }
    if (q.messages.size() >= kQueueLimit) return FALSE;
    q.messages.push_back(m);
    return TRUE;
}

// Puts a message ahead of all queued ones, so the next unfiltered Peek on that thread returns it;
// no mouse-move coalescing applies here.
BOOL CWindowSystem::PostFront(DWORD threadId, const MSG& msg) {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    Queue& q = _Queue(threadId);
    if (q.ended || q.messages.size() >= kQueueLimit) return FALSE;
    q.messages.push_front(msg);
    return TRUE;
}

// Binds this thread's guard to this system once; later calls return early because the serial
// matches.
void CWindowSystem::_WatchThisThread() {
    if (t_GuardGone) return;
    // A thread_local guard is destroyed when the thread ends, which is what marks its queue ended.
    static thread_local CThreadQueueGuard guard;
    if (guard.m_Serial == m_Serial) return;
    guard.m_Serial = m_Serial;
    guard.m_Thread = ThisThread();
    std::lock_guard<std::mutex> lock(m_QueueLock);
    // A thread id the host hands out again starts with a fresh queue.
    Queue& q = _Queue(guard.m_Thread);
    // Resetting also drops old key state and a pending quit, so a new thread never inherits them
    // from one that had the same id.
    if (q.ended) q = Queue{};
}

// Returns 0 when the window is unknown, its thread has ended, the system is shutting down, or the
// call is failed while waiting. A call to a window of the calling thread runs at once, with no
// locks held.
LRESULT CWindowSystem::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD self = ThisThread();
    WNDPROC proc = nullptr;
    std::shared_ptr<SentCall> call;
    {
        std::lock_guard<std::recursive_mutex> tableLock(m_Lock);
        Window* w = _Find(hwnd);
        if (!w) return 0;
        if (w->threadId == self) {
            proc = w->proc;
        } else {
            // Queued while the window is known to exist: Destroy fails it under the same lock.
            std::lock_guard<std::mutex> lock(m_QueueLock);
            Queue& owner = _Queue(w->threadId);
            if (owner.ended || m_ShuttingDown) return 0;
            call = std::make_shared<SentCall>();
            call->hwnd = hwnd;
            call->message = msg;
            call->wParam = wParam;
            call->lParam = lParam;
            owner.sent.push_back(call);
            // m_Senders counts threads waiting below; _Shutdown waits until it is back to 0 before
            // the system may be destroyed.
            ++m_Senders;
            // Wakes the owning thread if it is itself waiting in Send, so it notices the new call
            // in its sent list.
            m_SentChanged.notify_all();
        }
    }
    // The procedure is read under m_Lock but called after it is released, so it may itself create,
    // destroy or send.
    if (!call) return proc ? proc(hwnd, msg, wParam, lParam) : 0;
    _WatchThisThread();
    std::unique_lock<std::mutex> lock(m_QueueLock);
    while (!call->done) {
        // Two threads sending to each other's windows: each runs the other's call while it waits.
        if (!_Queue(self).sent.empty()) {
            lock.unlock();
            // The queue lock is dropped around the calls because running them takes m_Lock, and
            // m_Lock must not be taken while m_QueueLock is held.
            _RunSentCalls();
            lock.lock();
            continue;
        }
        // Woken by any completion, new sent call or failure; the loop then checks again.
        m_SentChanged.wait(lock);
    }
    --m_Senders;
    m_SentChanged.notify_all();
    return call->result;
}

// Takes this thread's sent calls one at a time and runs each with no locks held, so a procedure
// may itself send to another thread. Returns when the list is empty.
void CWindowSystem::_RunSentCalls() {
    const DWORD self = ThisThread();
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            auto it = m_Queues.find(self);
            if (it == m_Queues.end() || it->second.sent.empty()) return;
            call = std::move(it->second.sent.front());
            it->second.sent.pop_front();
        }
        // The procedure as it is now (the window may have been subclassed or destroyed meanwhile).
        WNDPROC proc = nullptr;
        {
            std::lock_guard<std::recursive_mutex> tableLock(m_Lock);
            Window* w = _Find(call->hwnd);
            // A window that is gone, or now belongs to another thread, is not called; its caller
            // gets 0.
            if (w && w->threadId == self) proc = w->proc;
        }
        LRESULT result = proc ? proc(call->hwnd, call->message, call->wParam, call->lParam) : 0;
        std::lock_guard<std::mutex> lock(m_QueueLock);
        // result is written before done under m_QueueLock, and the waiting sender reads both under
        // the same lock.
        call->result = result;
        call->done = true;
        m_SentChanged.notify_all();
    }
}

// A null hwnd fails every queued call in q; otherwise only calls to that window. Example: calls to
// h1, h2, h1 with hwnd h1 leave only the h2 call queued. Failed calls return 0 to their senders.
void CWindowSystem::_FailSent(Queue& q, HWND hwnd) {
    for (auto it = q.sent.begin(); it != q.sent.end();) {
        if (hwnd && (*it)->hwnd != hwnd) {
            ++it;
            continue;
        }
        (*it)->result = 0;
        (*it)->done = true;
        it = q.sent.erase(it);
    }
    m_SentChanged.notify_all();
}

// Once ended, Post, PostFront and cross-thread Send to this thread refuse, until _WatchThisThread
// sees the id again.
void CWindowSystem::_ThreadEnded(DWORD threadId) {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    Queue& q = _Queue(threadId);
    q.ended = true;
    q.messages.clear();  // nobody is left to take them
    _FailSent(q, nullptr);
}

// After the flag is set no new cross-thread send is queued; all queued ones are failed, and the
// wait lasts until every sender has left its waiting loop and no longer touches this system.
void CWindowSystem::_Shutdown() {
    std::unique_lock<std::mutex> lock(m_QueueLock);
    m_ShuttingDown = true;
    for (auto& entry : m_Queues) _FailSent(entry.second, nullptr);
    m_SentChanged.wait(lock, [this] { return m_Senders == 0; });
}

// Counts calls sent to the thread's windows that it has not yet started to run.
std::size_t CWindowSystem::GetPendingSends(DWORD threadId) {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    auto it = m_Queues.find(threadId);
    return it == m_Queues.end() ? 0 : it->second.sent.size();
}

// Only a flag and code are kept, so several calls leave one WM_QUIT with the last code; Peek gives
// it only when nothing else matches.
void CWindowSystem::PostQuit(int exitCode) {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    Queue& q = _Queue(ThisThread());
    q.quit = true;
    q.quitCode = exitCode;
}

// The array belongs to the thread's queue; the pointer is read by the caller after the lock is
// released.
BYTE* CWindowSystem::KeyStateOfThisThread() {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    return _Queue(ThisThread()).keys;
}

// Bit 0x80 means down; bit 0x01 flips on each fresh press but not on repeats. Example: 0x00, press
// gives 0x81, repeat stays 0x81, release gives 0x01, next press gives 0x80.
void CWindowSystem::_UpdateKeys(Queue& q, const MSG& msg) {
    auto press = [&](int vk, bool down) {
        // Index 0 and anything past the 256-entry array are ignored.
        if (vk <= 0 || vk > 255) return;
        if (down) {
            if (!(q.keys[vk] & 0x80)) q.keys[vk] ^= 0x01;
            q.keys[vk] |= 0x80;
        } else {
            q.keys[vk] &= static_cast<BYTE>(~0x80);
        }
    };
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: press(static_cast<int>(msg.wParam & 0xFF), true); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: press(static_cast<int>(msg.wParam & 0xFF), false); break;
        case WM_LBUTTONDOWN: press(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: press(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: press(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: press(VK_RBUTTON, false); break;
        case WM_MBUTTONDOWN: press(VK_MBUTTON, true); break;
        case WM_MBUTTONUP: press(VK_MBUTTON, false); break;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
            // The high word of wParam names the X button, as OnHostButton puts it there.
            press(HIWORD(msg.wParam) == XBUTTON2 ? VK_XBUTTON2 : VK_XBUTTON1, msg.message == WM_XBUTTONDOWN);
            break;
        default: break;
    }
}

// Filter: a null hwnd matches any window, and first and last both 0 match any message; otherwise
// only first..last inclusive. Returns FALSE when nothing matches and no quit is pending.
BOOL CWindowSystem::Peek(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    _WatchThisThread();
    // Calls other threads sent to this thread's windows run first, whatever the filter.
    _RunSentCalls();
    // The host is pumped before the queue is searched, on the calling thread.
    _HostPump();
    MSG handedOut;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        Queue& q = _Queue(ThisThread());
        auto it = q.messages.begin();
        for (; it != q.messages.end(); ++it) {
            if (hwnd && it->hwnd != hwnd) continue;
            if ((first || last) && (it->message < first || it->message > last)) continue;
            break;
        }
        if (it != q.messages.end()) {
            found = true;
            handedOut = *it;
            if (remove & PM_REMOVE) {
                q.messages.erase(it);
                // Key state follows messages taken out, not messages posted, so OnHostKey's
                // previous-state bit reflects what the program has already seen.
                _UpdateKeys(q, handedOut);
            }
        }
    }
    if (found) {
        if (remove & PM_REMOVE) {
            // The input method is told outside m_QueueLock, under its own lock, and only of
            // messages actually removed.
            std::lock_guard<std::mutex> lock(m_InputMethodLock);
            if (m_InputMethod) m_InputMethod->OnHandOut(handedOut);
        }
        if (msg) *msg = handedOut;
        return TRUE;
    }
    std::lock_guard<std::mutex> lock(m_QueueLock);
    Queue& q = _Queue(ThisThread());
    // WM_QUIT is given only to an unfiltered-window Peek whose range includes it; with PM_NOREMOVE
    // the quit stays pending.
    if (q.quit && !hwnd && (!(first || last) || (WM_QUIT >= first && WM_QUIT <= last))) {
        MSG m = _Make(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove & PM_REMOVE) q.quit = false;
        if (msg) *msg = m;
        return TRUE;
    }
    return FALSE;
}

// --- classes ----------------------------------------------------------------

ATOM CWindowSystem::RegisterClass(const WNDCLASSEXA& wc) {
    // Rejects a null name, an integer atom and an empty string. Example: the first class
    // registered returns 0xC001, the second 0xC002.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::string key = ClassKey(wc.lpszClassName);
    // Duplicates are refused case-insensitively, and the first registration is kept.
    if (m_Classes.count(key)) return 0;
    // The stored class points into this copy, so the caller's name buffer need not outlive the
    // call.
    m_ClassNames[key] = wc.lpszClassName;
    WNDCLASSEXA stored = wc;
    stored.lpszClassName = m_ClassNames[key].c_str();
    stored.lpszMenuName = nullptr;  // the caller's string need not outlive the call
    // An integer menu resource is a value, not a pointer, so it can be kept as it is.
    if (wc.lpszMenuName && IS_INTRESOURCE(wc.lpszMenuName)) stored.lpszMenuName = wc.lpszMenuName;
    m_Classes[key] = stored;
    return static_cast<ATOM>(0xC000 + m_Classes.size());
}

// A null or unknown name returns false and leaves wc untouched.
bool CWindowSystem::FindClass(const char* name, WNDCLASSEXA* wc) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Classes.find(ClassKey(name));
    if (it == m_Classes.end()) return false;
    if (wc) *wc = it->second;
    return true;
}

bool CWindowSystem::UnregisterClass(const char* name) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Classes.erase(ClassKey(name)) != 0;
}

// --- windows ----------------------------------------------------------------

CWindowSystem::Window* CWindowSystem::_Find(HWND hwnd) {
    // A handle is its own key: the pointer value is looked up directly. Callers hold m_Lock.
    auto it = m_Windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == m_Windows.end() ? nullptr : it->second.get();
}

int CWindowSystem::_ClientHeight(const Window& w) const {
    int h = w.rect.bottom - w.rect.top;
    // A window with a menu bar loses the bar's height from its client area, except the window that
    // draws the bar. Example: 480 high with a 20-high bar gives 460; a negative result becomes 0.
    if (w.menu && !w.menuBarWindow) h -= const_cast<CWindowSystem*>(this)->GetMenuBarHeight();
    return std::max(h, 0);
}

HWND CWindowSystem::Create(const WNDCLASSEXA& wc, DWORD exStyle, const char* caption, DWORD style, int x, int y,
                           int width, int height, HWND owner, bool menuBarWindow) {
    _WatchThisThread();
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // A non-null owner must be a live window; a null owner is allowed.
    if (owner && !_Find(owner)) return nullptr;
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(m_NextHandle);
    // Handles advance by 4, so each window created by this system gets a new value.
    m_NextHandle += 4;
    // The creating thread owns the window: its queue receives the window's messages and it runs
    // sends to the window.
    w->threadId = ThisThread();
    w->proc = wc.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    w->owner = owner;
    w->menuBarWindow = menuBarWindow;
    w->caption = caption ? caption : "";
    w->icon = wc.hIcon;
    // Negative sizes become 0. Example: x=10, width=-5 gives left 10 and right 10.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // If the host refuses, the window is never entered in the table and its handle is not reused.
    if (!_HostCreate(*w)) return nullptr;
    HWND handle = w->handle;
    Window& ref = *w;
    m_Windows[reinterpret_cast<std::uintptr_t>(handle)] = std::move(w);
    // Shown only after the window is in the table, because Show looks it up by handle.
    if (style & WS_VISIBLE) Show(handle, SW_SHOW);
    (void)ref;
    return handle;
}

// Owned windows are destroyed first, each receiving WM_DESTROY before its owner does. The
// procedure runs on the calling thread with no table lock held, so it may destroy the window
// itself; then this returns true without a second removal.
bool CWindowSystem::Destroy(HWND hwnd) {
    std::unique_ptr<Window> gone;
    std::vector<HWND> owned;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        auto it = m_Windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
        if (it == m_Windows.end()) return false;
        for (auto& [key, w] : m_Windows)
            if (w->owner == hwnd) owned.push_back(w->handle);
    }
    // Recursion happens without m_Lock held; each owned window is looked up again and skipped if
    // already gone.
    for (HWND h : owned) Destroy(h);
    WNDPROC proc = GetProc(hwnd);
    if (proc) proc(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> lock(m_InputMethodLock);
        if (m_InputMethod) m_InputMethod->OnWindowDestroyed(hwnd);
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == m_Windows.end()) return true;
    _HostDestroy(*it->second);
    gone = std::move(it->second);
    m_Windows.erase(it);
    // The active window is cleared so GetActive and GetCursorPos never return a removed handle.
    if (m_Active == hwnd) m_Active = nullptr;
    {
        // Callers waiting on the window are released with 0.
        std::lock_guard<std::mutex> queueLock(m_QueueLock);
        auto q = m_Queues.find(gone->threadId);
        // Sends to this window that its thread has not started are released with 0.
        if (q != m_Queues.end()) _FailSent(q->second, hwnd);
    }
    return true;
}

WNDPROC CWindowSystem::GetProc(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    return w ? w->proc : nullptr;
}

DWORD CWindowSystem::GetThread(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    return w ? w->threadId : 0;
}

bool CWindowSystem::SetCaption(HWND hwnd, const std::string& caption) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    w->caption = caption;
    _HostSetCaption(*w);
    return true;
}

// Returns whether the window was visible before; every command other than SW_HIDE shows it, and
// the host receives the command itself.
bool CWindowSystem::Show(HWND hwnd, int command) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    bool was = w->visible;
    switch (command) {
        case SW_HIDE: w->visible = false; break;
        default: w->visible = true; break;
    }
    _HostShow(*w, command);
    return was;
}

// SWP_NOMOVE keeps the position and SWP_NOSIZE keeps the size; the host is told in either case.
// Example: rect {0,0,100,50}, moved to (20,30) with SWP_NOSIZE, gives {20,30,120,80}.
bool CWindowSystem::SetPos(HWND hwnd, int x, int y, int width, int height, UINT flags) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    if (!(flags & SWP_NOMOVE)) {
        int ww = w->rect.right - w->rect.left, hh = w->rect.bottom - w->rect.top;
        w->rect = RECT{x, y, x + ww, y + hh};
    }
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + std::max(width, 0);
        w->rect.bottom = w->rect.top + std::max(height, 0);
    }
    _HostMove(*w);
    return true;
}

bool CWindowSystem::GetClientRect(HWND hwnd, RECT& rect) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    // The client rectangle always starts at (0,0) and has the window's width and client height.
    rect = RECT{0, 0, w->rect.right - w->rect.left, _ClientHeight(*w)};
    return true;
}

bool CWindowSystem::GetClientOrigin(HWND hwnd, POINT& origin) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    origin = _HostClientOrigin(*w);
    return true;
}

// Returns the active window as recorded before the call, or null with no change when hwnd is
// unknown.
HWND CWindowSystem::SetActive(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return nullptr;
    HWND previous = m_Active;
    _HostActivate(*w);
    return previous;
}

HWND CWindowSystem::GetActive() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Active;
}

// A menu-bar window is followed through its owners to the window it belongs to. Callers hold
// m_Lock.
HWND CWindowSystem::_TopLevelFor(HWND hwnd) {
    Window* w = _Find(hwnd);
    while (w && w->menuBarWindow && w->owner) w = _Find(w->owner);
    return w ? w->handle : nullptr;
}

bool CWindowSystem::GetCursorPos(POINT& point) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The pointer is asked of the active window; without one, the first non-menu-bar window found
    // in the table serves.
    Window* w = _Find(_TopLevelFor(m_Active));
    if (!w) {
        for (auto& [key, candidate] : m_Windows)
            if (!candidate->menuBarWindow) {
                w = candidate.get();
                break;
            }
    }
    if (!w) {
        point = POINT{0, 0};
        return TRUE;
    }
    POINT logical;
    if (!_HostPointer(*w, logical)) return false;
    POINT origin = _HostClientOrigin(*w);
    // The host gives the pointer relative to the client area; adding the client origin gives
    // screen coordinates.
    point = POINT{origin.x + logical.x, origin.y + logical.y};
    return true;
}

// A counter as in Win32: visible while it is 0 or more, and the host is told only when that
// crosses. Example: from 0, hide gives -1 and the host hides it; hide again gives -2 with no host
// call; show gives -1, still hidden.
int CWindowSystem::ShowCursor(bool show) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    bool wasVisible = m_CursorCount >= 0;
    m_CursorCount += show ? 1 : -1;
    bool visible = m_CursorCount >= 0;
    if (visible != wasVisible) _HostCursorVisible(visible);
    return m_CursorCount;
}

int CWindowSystem::GetCursorCount() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_CursorCount;
}

bool CWindowSystem::SetFullScreen(HWND hwnd, bool fullScreen) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    // An unchanged state does not reach the host.
    if (w->fullScreen == fullScreen) return true;
    w->fullScreen = fullScreen;
    _HostSetFullScreen(*w);
    return true;
}

bool CWindowSystem::IsFullScreen(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    return w && w->fullScreen;
}

bool CWindowSystem::IsIconic(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    return w && w->iconic;
}

// Copies rect of the source picture into the window's own picture and asks the host to redraw that
// part. Returns false for no pixels, no format, an empty source, or an unknown or hidden window.
bool CWindowSystem::Present(HWND hwnd, const BYTE* pixels, int pitch, EPixelFormat format, int width, int height,
                            RECT rect) {
    if (!pixels || format == EPixelFormat::None || width <= 0 || height <= 0) return false;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w || !w->visible) return false;
    int cw = w->rect.right - w->rect.left, ch = _ClientHeight(*w);
    // The picture follows the client size; on any change it is remade black, so old content at the
    // old size never shows.
    if (w->pictureWidth != cw || w->pictureHeight != ch) {
        w->pictureWidth = cw;
        w->pictureHeight = ch;
        w->picture.assign(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch), 0);
    }
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    // Clipped to the source and the client. Example: client 640x460, source 640x480, rect
    // {0,0,640,480} gives bottom 460.
    rect.right = std::min<LONG>({rect.right, width, cw});
    rect.bottom = std::min<LONG>({rect.bottom, height, ch});
    // Nothing left to draw counts as success.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return true;
    // The same rectangle places pixels in source and target, so the source is read at client
    // coordinates.
    ConvertRect(pixels, pitch, format, w->picture.data(), cw, rect);
    _HostInvalidate(*w, rect);
    return true;
}

// --- menus and resources ----------------------------------------------------

void CWindowSystem::RegisterMenuResource(WORD id, const std::vector<MENUITEMDESC>& items) {
    // A later registration of the same id replaces the items; menus already loaded keep their
    // copies.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_MenuResources[id] = items;
}

void CWindowSystem::RegisterIconResource(WORD id, int width, int height, const std::vector<std::uint32_t>& pixels) {
    // A pixel count other than width times height, or a non-positive size, is ignored without an
    // error.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Icons[id] = Icon{width, height, pixels};
}

// Each load makes a separate menu with its own enabled flags, all enabled at first; an unknown id
// gives null.
HMENU CWindowSystem::LoadMenu(WORD id) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_MenuResources.find(id);
    if (it == m_MenuResources.end()) return nullptr;
    Menu menu;
    menu.items = it->second;
    menu.enabled.assign(menu.items.size(), true);
    std::uintptr_t handle = m_NextMenu;
    m_NextMenu += 4;
    m_Menus[handle] = std::move(menu);
    return reinterpret_cast<HMENU>(handle);
}

bool CWindowSystem::DestroyMenu(HMENU menu) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Windows that still show the menu lose it, so no window keeps a handle to a removed menu.
    if (!m_Menus.erase(reinterpret_cast<std::uintptr_t>(menu))) return false;
    for (auto& [key, w] : m_Windows)
        if (w->menu == menu) {
            w->menu = nullptr;
            _HostSetMenu(*w);
        }
    return true;
}

bool CWindowSystem::SetMenu(HWND hwnd, HMENU menu) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    if (!w) return false;
    // A null menu removes the window's menu; an unknown non-null one is refused and nothing
    // changes.
    if (menu && !m_Menus.count(reinterpret_cast<std::uintptr_t>(menu))) return false;
    w->menu = menu;
    _HostSetMenu(*w);
    return true;
}

HMENU CWindowSystem::GetMenu(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Window* w = _Find(hwnd);
    return w ? w->menu : nullptr;
}

// Only the first item with the id changes. Returns its previous state as MF_ENABLED or MF_GRAYED,
// or -1 for an unknown menu or id.
int CWindowSystem::EnableMenuItem(HMENU menu, UINT id, bool enable) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == m_Menus.end()) return -1;
    for (std::size_t i = 0; i < it->second.items.size(); ++i) {
        if (it->second.items[i].id != id) continue;
        int previous = it->second.enabled[i] ? static_cast<int>(MF_ENABLED) : static_cast<int>(MF_GRAYED);
        it->second.enabled[i] = enable;
        _HostMenuChanged(menu);
        return previous;
    }
    return -1;
}

bool CWindowSystem::IsMenuItemEnabled(HMENU menu, UINT id) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == m_Menus.end()) return false;
    for (std::size_t i = 0; i < it->second.items.size(); ++i)
        if (it->second.items[i].id == id) return it->second.enabled[i];
    return false;
}

bool CWindowSystem::GetMenuItems(HMENU menu, Menu& out) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == m_Menus.end()) return false;
    out = it->second;
    return true;
}

HICON CWindowSystem::LoadIcon(WORD id) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Icons.count(id)) return nullptr;
    // The handle carries the id above a marker bit. Example: id 5 gives 0x10005, which
    // GetIconPixels takes apart again.
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id) | 0x10000);
}

bool CWindowSystem::GetIconPixels(HICON icon, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(icon);
    // Anything but the marker bit above the low 16 bits is not a handle from LoadIcon.
    if ((v & ~std::uintptr_t{0xFFFF}) != 0x10000) return false;
    auto it = m_Icons.find(static_cast<WORD>(v & 0xFFFF));
    if (it == m_Icons.end()) return false;
    width = it->second.width;
    height = it->second.height;
    pixels = it->second.pixels;
    return true;
}

// --- host events --------------------------------------------------------------

WPARAM CWindowSystem::_MouseKeys(const Queue& q) {
    // Mouse-message key flags come from the thread's key state, that is, from messages the thread
    // has already taken. Callers hold m_QueueLock.
    WPARAM keys = 0;
    if (q.keys[VK_LBUTTON] & 0x80) keys |= MK_LBUTTON;
    if (q.keys[VK_RBUTTON] & 0x80) keys |= MK_RBUTTON;
    if (q.keys[VK_MBUTTON] & 0x80) keys |= MK_MBUTTON;
    if (q.keys[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
    if (q.keys[VK_CONTROL] & 0x80) keys |= MK_CONTROL;
    return keys;
}

void CWindowSystem::OnHostKey(HWND hwnd, int vk, bool down, char32_t character, bool alt) {
    if (vk <= 0 || vk > 255) return;
    DWORD thread = GetThread(hwnd);
    if (!thread) return;
    bool wasDown = false;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        // Read from the state as of messages already handed out to the thread.
        wasDown = (_Queue(thread).keys[vk] & 0x80) != 0;
    }
    // Alt and F10, and keys pressed while Alt is held, are system keys.
    bool system = alt || vk == VK_MENU || vk == VK_F10;
    UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1; bit 29 is Alt held, bit 30 the previous state, bit 31 the release. Example:
    // A pressed, taken, still held: the next press has lParam 1 | 1<<30; its release is 1 | 1<<30
    // | 1<<31.
    LPARAM lParam = 1;
    if (alt) lParam |= LPARAM{1} << 29;
    // A release always has bit 30 set; a press only if the thread already saw the key down.
    if (down ? wasDown : true) lParam |= LPARAM{1} << 30;
    if (!down) lParam |= static_cast<LPARAM>(std::uint32_t{1} << 31);
    // Only presses carry a character.
    Post(thread, hwnd, msg, static_cast<WPARAM>(vk), lParam, down ? character : 0);
}

void CWindowSystem::OnHostButton(HWND hwnd, int button, bool down, POINT point) {
    DWORD thread = GetThread(hwnd);
    if (!thread) return;
    UINT msg = 0;
    WPARAM extra = 0;
    switch (button) {
        case 1: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case 2: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case 3: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        // X buttons carry which one in wParam's high word, as _UpdateKeys reads it back.
        case 8: msg = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; extra = static_cast<WPARAM>(XBUTTON1) << 16; break;
        case 9: msg = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; extra = static_cast<WPARAM>(XBUTTON2) << 16; break;
        default: return;
    }
    WPARAM keys = 0;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        keys = _MouseKeys(_Queue(thread));
    }
    // Coordinates are cut to 16 bits each. Example: x = -1 becomes 0xFFFF in the low word.
    Post(thread, hwnd, msg, keys | extra,
         MAKELPARAM(static_cast<WORD>(point.x & 0xFFFF), static_cast<WORD>(point.y & 0xFFFF)));
}

void CWindowSystem::OnHostMotion(HWND hwnd, POINT point) {
    DWORD thread = GetThread(hwnd);
    if (!thread) return;
    WPARAM keys = 0;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        keys = _MouseKeys(_Queue(thread));
    }
    Post(thread, hwnd, WM_MOUSEMOVE, keys,
         MAKELPARAM(static_cast<WORD>(point.x & 0xFFFF), static_cast<WORD>(point.y & 0xFFFF)));
}

void CWindowSystem::OnHostLeave(HWND hwnd) {
    // The pointer went over the frame or the menu bar: the client area's edge.
    DWORD thread = GetThread(hwnd);
    if (thread) Post(thread, hwnd, WM_NCMOUSEMOVE, 0, 0);
}

void CWindowSystem::OnHostWheel(HWND hwnd, int notches, POINT point) {
    DWORD thread = GetThread(hwnd);
    if (!thread || notches == 0) return;
    POINT origin{0, 0};
    GetClientOrigin(hwnd, origin);
    // WHEEL_DELTA is 120 per notch; clamping to 270 notches keeps the product within a signed
    // 16-bit word. Example: 2 notches gives 240 in wParam's high word, -1 gives 0xFF88.
    int delta = std::clamp(notches, -270, 270) * WHEEL_DELTA;
    WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(static_cast<std::int16_t>(delta))) << 16);
    // Unlike other mouse messages, the wheel position is given in screen coordinates: the client
    // origin is added.
    Post(thread, hwnd, WM_MOUSEWHEEL, wParam,
         MAKELPARAM(static_cast<WORD>((origin.x + point.x) & 0xFFFF), static_cast<WORD>((origin.y + point.y) & 0xFFFF)));
}

void CWindowSystem::OnHostFocus(HWND hwnd, bool focused, bool toOtherProgram) {
    DWORD thread = 0;
    bool fullScreen = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Window* w = _Find(hwnd);
        if (!w) return;
        // Repeated reports of the same state do nothing and post nothing.
        if (w->active == focused) return;
        w->active = focused;
        thread = w->threadId;
        fullScreen = w->fullScreen;
        if (focused) {
            m_Active = hwnd;
        } else if (m_Active == hwnd) {
            m_Active = nullptr;
        }
    }
    Post(thread, hwnd, WM_ACTIVATE, focused ? WA_ACTIVE : WA_INACTIVE, 0);
    // Leaving a full-screen window is what Alt+Tab did to an exclusive display.
    if (!focused && fullScreen && toOtherProgram) Post(thread, hwnd, WM_SYSKEYUP, VK_TAB, LPARAM{1} << 29 | LPARAM{1} << 30);
}

void CWindowSystem::OnHostIconified(HWND hwnd, bool iconified) {
    DWORD thread = 0;
    int width = 0, height = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Window* w = _Find(hwnd);
        if (!w || w->iconic == iconified) return;
        w->iconic = iconified;
        thread = w->threadId;
        width = w->rect.right - w->rect.left;
        height = _ClientHeight(*w);
    }
    // The display is told before the messages are posted.
    if (iconified) NotifyDisplayMinimized(hwnd);
    Post(thread, hwnd, WM_SYSCOMMAND, iconified ? SC_MINIMIZE : SC_RESTORE, 0);
    // On restore, WM_SIZE carries the client size, menu bar excluded; on minimise it carries 0.
    Post(thread, hwnd, WM_SIZE, iconified ? SIZE_MINIMIZED : SIZE_RESTORED,
         iconified ? 0 : MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void CWindowSystem::OnHostMaximized(HWND hwnd) {
    DWORD thread = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Window* w = _Find(hwnd);
        if (!w) return;
        thread = w->threadId;
        // The host's maximise is undone; the program receives only the SC_MAXIMIZE command and
        // decides for itself.
        _HostUnmaximize(*w);
    }
    Post(thread, hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void CWindowSystem::OnHostClose(HWND hwnd) {
    DWORD thread = GetThread(hwnd);
    if (thread) Post(thread, hwnd, WM_CLOSE, 0, 0);
}

void CWindowSystem::OnHostMoved(HWND hwnd, int x, int y) {
    DWORD thread = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Window* w = _Find(hwnd);
        // A move to the same place posts nothing; the size is kept.
        if (!w || (w->rect.left == x && w->rect.top == y)) return;
        int ww = w->rect.right - w->rect.left, hh = w->rect.bottom - w->rect.top;
        w->rect = RECT{x, y, x + ww, y + hh};
        thread = w->threadId;
    }
    Post(thread, hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF)));
}

void CWindowSystem::OnHostMenuCommand(HWND hwnd, UINT id) {
    DWORD thread = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Window* w = _Find(hwnd);
        if (!w || !w->menu) return;
        auto it = m_Menus.find(reinterpret_cast<std::uintptr_t>(w->menu));
        if (it == m_Menus.end()) return;
        bool found = false;
        for (std::size_t i = 0; i < it->second.items.size(); ++i)
            if (it->second.items[i].id == id && it->second.enabled[i]) found = true;
        if (!found) return;
        thread = w->threadId;
    }
    // The id's low 16 bits go in wParam; lParam 0 marks a menu as the source.
    Post(thread, hwnd, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

// --- pictures -----------------------------------------------------------------

namespace {

struct Placement {
    long long drawWidth = 0;
    long long drawHeight = 0;
    long long left = 0;
    long long top = 0;
};

// The logical picture's place in the host area: as large as fits with its aspect kept, centred.
Placement Place(int hostWidth, int hostHeight, int width, int height) {
    Placement p;
    if (width <= 0 || height <= 0 || hostWidth <= 0 || hostHeight <= 0) return p;
    // Products in 64 bits so that large sizes cannot overflow before comparing.
    if (static_cast<long long>(hostWidth) * height <= static_cast<long long>(hostHeight) * width) {
        p.drawWidth = hostWidth;
        p.drawHeight = static_cast<long long>(hostWidth) * height / width;
    } else {
        p.drawHeight = hostHeight;
        p.drawWidth = static_cast<long long>(hostHeight) * width / height;
    }
    p.left = (hostWidth - p.drawWidth) / 2;
    p.top = (hostHeight - p.drawHeight) / 2;
    return p;
}

// Rounds toward negative infinity for positive b. Example: -1 by 3 gives -1 where plain division
// gives 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Maps a host pixel to a picture pixel through the same placement as ScalePicture. Example at
// 1920x1080 and 640x480: hx 240 gives 0, hx 1679 gives 639, hx 100 gives -63.
POINT CWindowSystem::HostToLogical(int hx, int hy, int hostWidth, int hostHeight, int width, int height) {
    Placement p = Place(hostWidth, hostHeight, width, height);
    // With no placement the host coordinates pass through unchanged.
    if (p.drawWidth <= 0 || p.drawHeight <= 0) return POINT{hx, hy};
    long long x = FloorDiv((hx - p.left) * width, p.drawWidth);
    long long y = FloorDiv((hy - p.top) * height, p.drawHeight);
    // Clamped to 16 bits, so points far outside the picture stay representable in a message's
    // coordinate words.
    x = std::clamp<long long>(x, -32768, 32767);
    y = std::clamp<long long>(y, -32768, 32767);
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

// Nearest-neighbour scaling into a hostWidth by hostHeight target, black outside the placed
// picture; target must hold that many pixels, source width times height.
void CWindowSystem::ScalePicture(const std::uint32_t* source, int width, int height, std::uint32_t* target,
                                 int hostWidth, int hostHeight) {
    if (hostWidth <= 0 || hostHeight <= 0) return;
    std::size_t total = static_cast<std::size_t>(hostWidth) * static_cast<std::size_t>(hostHeight);
    Placement p = Place(hostWidth, hostHeight, width, height);
    if (p.drawWidth <= 0 || p.drawHeight <= 0) {
        std::fill(target, target + total, 0u);
        return;
    }
    std::vector<int> columns(static_cast<std::size_t>(p.drawWidth));
    // Source column for each drawn column, computed once for all rows. Example: 640 to 1440
    // repeats each column twice or three times.
    for (long long x = 0; x < p.drawWidth; ++x) columns[static_cast<std::size_t>(x)] = static_cast<int>(x * width / p.drawWidth);
    const std::uint32_t* previousSource = nullptr;
    const std::uint32_t* previousRow = nullptr;
    for (int y = 0; y < hostHeight; ++y) {
        std::uint32_t* row = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(hostWidth);
        long long dy = y - p.top;
        if (dy < 0 || dy >= p.drawHeight) {
            std::fill(row, row + hostWidth, 0u);
            continue;
        }
        const std::uint32_t* src = source + static_cast<std::size_t>(dy * height / p.drawHeight) * static_cast<std::size_t>(width);
        // Neighbouring target rows often read the same source row when scaling up; the finished
        // row is then copied whole, borders included.
        if (src == previousSource && previousRow) {
            std::memcpy(row, previousRow, static_cast<std::size_t>(hostWidth) * 4);
            continue;
        }
        std::fill(row, row + p.left, 0u);
        std::uint32_t* out = row + p.left;
        for (std::size_t x = 0; x < columns.size(); ++x) out[x] = src[columns[x]];
        std::fill(row + p.left + p.drawWidth, row + hostWidth, 0u);
        previousSource = src;
        previousRow = row;
    }
}

namespace {

// One row of 16-bit pixels to 0x00RRGGBB; each channel widened by repeating its
// top bits below (so 0x1F becomes 0xFF and 0 stays 0).
template <bool k565>
void ConvertRow16(const BYTE* in, std::uint32_t* out, int width) {
    // Reads pixels as little-endian 16-bit values.
    int x = 0;
#if defined(__SSE2__)
    // Each channel isolated at the top of a 16-bit lane and multiplied so that
    // the high half of the product is the channel times 33/4 (5 bits) or 65/16
    // (6 bits): exactly the top bits repeated below.
    const __m128i rMask = _mm_set1_epi16(static_cast<short>(k565 ? 0xF800 : 0x7C00));
    const __m128i gMask = _mm_set1_epi16(static_cast<short>(k565 ? 0x07E0 : 0x03E0));
    const __m128i rMul = _mm_set1_epi16(static_cast<short>(k565 ? 0x0108 : 0x0210));
    const __m128i gMul = _mm_set1_epi16(static_cast<short>(k565 ? 0x2080 : 0x4200));
    const __m128i bMul = _mm_set1_epi16(0x0108);
    for (; x + 8 <= width; x += 8) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x));
        __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, rMask), rMul);
        __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, gMask), gMul);
        __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), bMul);
        __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        // Interleaving the green-blue word with the red word gives 32-bit lanes of 0x00RRGGBB,
        // since each channel is at most 0xFF.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(gb, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(gb, r));
    }
#endif
    for (; x < width; ++x) {
        std::uint32_t p = static_cast<std::uint32_t>(in[2 * x]) | (static_cast<std::uint32_t>(in[2 * x + 1]) << 8);
        std::uint32_t r, g, b;
        if (k565) {
            r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
            // Six-bit green widened to eight. Example: 0x3F gives 0xFF, 0x20 gives 0x82.
            g = (g << 2) | (g >> 4);
        } else {
            r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
            g = (g << 3) | (g >> 2);
        }
        // Five-bit channels widened the same way. Example: red 0x10 gives 0x84.
        out[x] = (((r << 3) | (r >> 2)) << 16) | (g << 8) | ((b << 3) | (b >> 2));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per shuffle; the last group of a row is left to the plain loop so
// that no load reaches past the row's pixels.
__attribute__((target("ssse3"))) int ConvertRow24Ssse3(const BYTE* in, std::uint32_t* out, int width) {
    // Source bytes are in blue, green, red order, so they land in the low three bytes; index -1
    // zeroes the fourth.
    const __m128i shuffle = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(p, shuffle));
    }
    // Tells the caller where the plain loop must continue.
    return x;
}
#endif

void ConvertRow24(const BYTE* in, std::uint32_t* out, int width) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    // The CPU is asked once per process.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) x = ConvertRow24Ssse3(in, out, width);
#endif
    // Example: bytes 0x10, 0x20, 0x30 give 0x00302010.
    for (; x < width; ++x)
        out[x] = static_cast<std::uint32_t>(in[3 * x]) | (static_cast<std::uint32_t>(in[3 * x + 1]) << 8) |
                 (static_cast<std::uint32_t>(in[3 * x + 2]) << 16);
}

void ConvertRow32(const BYTE* in, std::uint32_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    // The top byte is dropped, so output always has 0x00 there.
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= width; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(p, mask));
    }
#endif
    for (; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, in + 4 * x, 4);
        // memcpy reads the four bytes without needing aligned input.
        out[x] = v & 0x00FFFFFFu;
    }
}

}  // namespace

// Converts rect row by row from the source format into 0x00RRGGBB pixels at the same position in
// target; pitch is the byte step between source rows. A None format writes nothing.
void CWindowSystem::ConvertRect(const BYTE* pixels, int pitch, EPixelFormat format, std::uint32_t* target,
                                int targetWidth, const RECT& rect) {
    const int w = rect.right - rect.left;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        const BYTE* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint32_t* out = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(targetWidth) + rect.left;
        switch (format) {
            case EPixelFormat::X8R8G8B8: ConvertRow32(row + rect.left * 4, out, w); break;
            case EPixelFormat::B8G8R8: ConvertRow24(row + rect.left * 3, out, w); break;
            case EPixelFormat::R5G6B5: ConvertRow16<true>(row + rect.left * 2, out, w); break;
            case EPixelFormat::X1R5G5B5: ConvertRow16<false>(row + rect.left * 2, out, w); break;
            case EPixelFormat::None: break;
        }
    }
}
