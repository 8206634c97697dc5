// The service behind window.h: the window and class tables, the per-thread
// message queues and key-state tables, and the translation of host events into
// window messages, shared by both backends. A backend derives from it and does
// the host's part (its windows, menus, cursor, pointer and picture); it reports
// host events through the OnHost... calls, which post the messages the engine
// expects. Created on first use from GetBackend().IsHeadless().
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window.h"

class CInputMethod;

class CWindowSystem {
public:
    // What the layer keeps of a window; the backend adds its host objects behind `host`.
    struct Window {
        HWND handle = nullptr;
        DWORD threadId = 0;
        WNDPROC proc = nullptr;
        LONG_PTR userData = 0;
        DWORD style = 0;
        DWORD exStyle = 0;
        HWND owner = nullptr;
        bool menuBarWindow = false;  // the overlay menu bar of its owner
        std::string caption;         // Shift-JIS
        RECT rect;                   // outer rectangle in screen coordinates
        HMENU menu = nullptr;
        bool visible = false;
        bool iconic = false;     // as the host last reported it
        bool fullScreen = false;
        bool active = false;
        HICON icon = nullptr;
        // The logical client picture, 32-bit 0x00RRGGBB, clientWidth x clientHeight.
        std::vector<std::uint32_t> picture;
        int pictureWidth = 0;
        int pictureHeight = 0;
        std::shared_ptr<void> host;
    };

    struct Menu {
        std::vector<MENUITEMDESC> items;
        std::vector<bool> enabled;
    };

    CWindowSystem();
    virtual ~CWindowSystem();
    CWindowSystem(const CWindowSystem&) = delete;
    CWindowSystem& operator=(const CWindowSystem&) = delete;

    // --- used by window.cpp ---
    // A message handed out (removed) is shown to the key-state table and then,
    // outside the queue lock, to the input method.
    BOOL Peek(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
    BOOL Post(DWORD threadId, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, char32_t character = 0);
    BOOL PostFront(DWORD threadId, const MSG& msg);
    // Calls the window's procedure on the thread that owns the window and
    // returns its result. From another thread the call waits until the owner
    // runs it in its next Peek; meanwhile the waiting thread runs what is sent
    // to its own windows. 0 for an unknown window, and when the window is
    // destroyed or its thread ends before the call ran.
    LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Calls sent from other threads that wait for the given thread to run them.
    std::size_t GetPendingSends(DWORD threadId);
    void PostQuit(int exitCode);
    BYTE* KeyStateOfThisThread();

    ATOM RegisterClass(const WNDCLASSEXA& wc);
    bool FindClass(const char* name, WNDCLASSEXA* wc);
    bool UnregisterClass(const char* name);

    HWND Create(const WNDCLASSEXA& wc, DWORD exStyle, const char* caption, DWORD style, int x, int y, int width,
                int height, HWND owner, bool menuBarWindow);
    bool Destroy(HWND hwnd);
    // Runs f on the window's record under the table lock; false for an unknown window.
    template <class F>
    bool With(HWND hwnd, F f) {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Window* w = _Find(hwnd);
        if (!w) return false;
        f(*w);
        return true;
    }
    WNDPROC GetProc(HWND hwnd);
    DWORD GetThread(HWND hwnd);

    bool SetCaption(HWND hwnd, const std::string& caption);
    bool Show(HWND hwnd, int command);
    bool SetPos(HWND hwnd, int x, int y, int width, int height, UINT flags);
    bool GetClientRect(HWND hwnd, RECT& rect);
    bool GetClientOrigin(HWND hwnd, POINT& origin);
    HWND SetActive(HWND hwnd);
    HWND GetActive();
    bool GetCursorPos(POINT& point);
    int ShowCursor(bool show);
    int GetCursorCount();
    bool SetFullScreen(HWND hwnd, bool fullScreen);
    bool IsFullScreen(HWND hwnd);
    bool IsIconic(HWND hwnd);
    bool Present(HWND hwnd, const BYTE* pixels, int pitch, EPixelFormat format, int width, int height, RECT rect);

    void RegisterMenuResource(WORD id, const std::vector<MENUITEMDESC>& items);
    void RegisterIconResource(WORD id, int width, int height, const std::vector<std::uint32_t>& pixels);
    HMENU LoadMenu(WORD id);
    bool DestroyMenu(HMENU menu);
    bool SetMenu(HWND hwnd, HMENU menu);
    HMENU GetMenu(HWND hwnd);
    int EnableMenuItem(HMENU menu, UINT id, bool enable);
    bool IsMenuItemEnabled(HMENU menu, UINT id);
    bool GetMenuItems(HMENU menu, Menu& out);
    HICON LoadIcon(WORD id);
    // The pixels of an icon from the resource table; false for an unknown one.
    bool GetIconPixels(HICON icon, int& width, int& height, std::vector<std::uint32_t>& pixels);

    // The input contexts of the windows (imm.h), made on first use for the
    // installed backend.
    CInputMethod& GetInputMethod();

    // Host metrics.
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual int GetMenuBarHeight() = 0;
    virtual bool AreButtonsSwapped() { return false; }
    // Display depths the host offers for full screen, and the desktop's depth.
    virtual std::vector<int> GetOfferedDepths() = 0;
    virtual int GetDesktopDepth() = 0;
    // Whether 16-bit display modes are 5-5-5 rather than 5-6-5.
    virtual bool IsSixteenBit555() { return false; }
    // Bytes of video memory the display device offers (0: system memory only).
    virtual std::size_t GetVideoMemory() { return 0; }

    // --- host events, reported by the backend (any thread that owns the window) ---
    void OnHostKey(HWND hwnd, int vk, bool down, char32_t character, bool alt);
    // button: 1 left, 2 middle, 3 right, 8 and 9 the extra buttons. Point in logical client coordinates.
    void OnHostButton(HWND hwnd, int button, bool down, POINT point);
    void OnHostMotion(HWND hwnd, POINT point);
    void OnHostLeave(HWND hwnd);
    // notches > 0: turned forward (away from the user).
    void OnHostWheel(HWND hwnd, int notches, POINT point);
    // Losing the focus of a full-screen window to another program is reported
    // as Alt+Tab (WM_SYSKEYUP VK_TAB) after WM_ACTIVATE; to a dialog of our own it is not.
    void OnHostFocus(HWND hwnd, bool focused, bool toOtherProgram = true);
    void OnHostIconified(HWND hwnd, bool iconified);
    // The window manager maximised the window: undone, and reported as SC_MAXIMIZE.
    void OnHostMaximized(HWND hwnd);
    void OnHostClose(HWND hwnd);
    void OnHostMoved(HWND hwnd, int x, int y);
    void OnHostMenuCommand(HWND hwnd, UINT id);

    // Maps a host point of a window shown at hostWidth x hostHeight to logical
    // client coordinates (bars lie outside 0..w-1, 0..h-1), and back for rectangles.
    static POINT HostToLogical(int hx, int hy, int hostWidth, int hostHeight, int width, int height);
    // Scales the logical picture into a host-size picture (aspect kept, black bars, nearest pixel).
    static void ScalePicture(const std::uint32_t* source, int width, int height, std::uint32_t* target,
                             int hostWidth, int hostHeight);
    // Converts one rectangle of a picture to 0x00RRGGBB. The rectangle must lie inside both.
    static void ConvertRect(const BYTE* pixels, int pitch, EPixelFormat format, std::uint32_t* target,
                            int targetWidth, const RECT& rect);

protected:
    // The host's part. Each is called with the table lock held, after the record changed.
    virtual bool _HostCreate(Window& w) = 0;
    virtual void _HostDestroy(Window& w) = 0;
    virtual void _HostSetCaption(Window& w) = 0;
    virtual void _HostShow(Window& w, int command) = 0;
    virtual void _HostMove(Window& w) = 0;
    virtual void _HostSetMenu(Window& w) = 0;
    virtual void _HostMenuChanged(HMENU menu) = 0;
    virtual void _HostActivate(Window& w) = 0;
    virtual void _HostSetFullScreen(Window& w) = 0;
    virtual void _HostCursorVisible(bool visible) = 0;
    // The pointer over the window, in logical client coordinates; false when unknown.
    virtual bool _HostPointer(Window& w, POINT& point) = 0;
    // The client origin of the window on the screen (host pixels).
    virtual POINT _HostClientOrigin(Window& w) = 0;
    // The picture changed inside rect (logical coordinates).
    virtual void _HostInvalidate(Window& w, const RECT& rect) = 0;
    // Delivers pending host events (non-blocking).
    virtual void _HostPump() = 0;
    virtual void _HostUnmaximize(Window& w) = 0;

    // Drops the input method before the host's windows go (its contexts refer to them).
    void _ReleaseInputMethod();

    Window* _Find(HWND hwnd);
    // Calls f for every window, oldest first, under the table lock.
    template <class F>
    void _ForEachWindow(F f) {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (auto& entry : m_Windows) f(*entry.second);
    }
    int _ClientHeight(const Window& w) const;
    HWND _TopLevelFor(HWND hwnd);

    std::recursive_mutex m_Lock;

private:
    friend class CThreadQueueGuard;

    // A call sent from another thread, waiting for the owner to run it.
    struct SentCall {
        HWND hwnd = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        LRESULT result = 0;
        bool done = false;
    };
    struct Queue {
        std::deque<MSG> messages;
        // Apart from the posted messages: never handed out, not held to the limit.
        std::deque<std::shared_ptr<SentCall>> sent;
        BYTE keys[256] = {};
        bool quit = false;
        int quitCode = 0;
        bool ended = false;  // its thread is gone: nothing sent to it will run
    };
    Queue& _Queue(DWORD threadId);
    // Makes sure the calling thread's end is noticed (see CThreadQueueGuard).
    void _WatchThisThread();
    // Runs the calls sent to the calling thread, oldest first.
    void _RunSentCalls();
    // Completes calls with result 0. Called with the queue lock held.
    void _FailSent(Queue& q, HWND hwnd);
    void _ThreadEnded(DWORD threadId);
    // Before the system goes: fails every waiting call, refuses new ones and
    // returns once no sender is inside Send any more.
    void _Shutdown();
    friend void ResetWindowSystem();
    void _UpdateKeys(Queue& q, const MSG& msg);
    static MSG _Make(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    WPARAM _MouseKeys(const Queue& q);

    std::mutex m_QueueLock;
    std::map<DWORD, Queue> m_Queues;
    // Signalled when a sent call is queued or completes, and when a sender leaves.
    std::condition_variable m_SentChanged;
    int m_Senders = 0;  // threads waiting inside Send
    bool m_ShuttingDown = false;
    const unsigned m_Serial;  // tells this system from earlier ones after a reset
    std::map<std::string, WNDCLASSEXA> m_Classes;
    std::map<std::string, std::string> m_ClassNames;  // keeps the name strings alive
    std::map<std::uintptr_t, std::unique_ptr<Window>> m_Windows;
    std::uintptr_t m_NextHandle = 0x1000;
    std::map<WORD, std::vector<MENUITEMDESC>> m_MenuResources;
    struct Icon {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::map<WORD, Icon> m_Icons;
    std::map<std::uintptr_t, Menu> m_Menus;
    std::uintptr_t m_NextMenu = 0x100;
    HWND m_Active = nullptr;
    int m_CursorCount = 0;
    std::mutex m_InputMethodLock;
    std::unique_ptr<CInputMethod> m_InputMethod;
};

// The window system of the installed backend, created on first use.
CWindowSystem& GetWindowSystem();
// Drops the window system (tests start each case with a fresh one).
void ResetWindowSystem();

std::unique_ptr<CWindowSystem> CreateDesktopWindowSystem();
std::unique_ptr<CWindowSystem> CreateHeadlessWindowSystem();
