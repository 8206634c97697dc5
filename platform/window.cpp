/*
 * Implements the Windows-style window, message, menu and resource calls as thin wrappers over the
 * shared CWindowSystem from GetWindowSystem. The wrappers check arguments and do the few
 * conversions the window system is not asked to do. TranslateMessage turns a key's Unicode
 * character into Shift-JIS WM_CHAR bytes and pushes them to the front of the calling thread's
 * queue. Window attributes are read and changed through With, which runs a callback on the stored
 * window record and reports whether the window was found. System icons, cursors and stock brushes
 * are handle values built from their id, not stored objects.
 */
#include "platform/window.h"

#include <algorithm>
#include <cstring>

#include "platform/encoding.h"
#include "platform/system.h"
#include "platform/window_system.h"

namespace {

// Only integer resource ids are accepted. A string name gives 0, which the callers treat as not
// found.
WORD ResourceId(const char* name) {
    return IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)) : 0;
}

}  // namespace

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    return GetWindowSystem().Peek(msg, hwnd, first, last, remove);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWindowSystem& system = GetWindowSystem();
    // A null window posts a thread message to the caller's own queue.
    if (!hwnd) return system.Post(GetCurrentThreadId(), nullptr, msg, wParam, lParam);
    DWORD thread = system.GetThread(hwnd);
    // A thread of 0 means the window system does not know the window.
    if (!thread) return FALSE;
    return system.Post(thread, hwnd, msg, wParam, lParam);
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    return GetWindowSystem().Post(threadId, nullptr, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return GetWindowSystem().Send(hwnd, msg, wParam, lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || !msg->character) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    char32_t c = msg->character;
    std::string utf8;
    // Encodes the code point as UTF-8 because the converter takes UTF-8; for example, U+3042
    // becomes E3 81 82.
    if (c < 0x80) {
        utf8 = std::string(1, static_cast<char>(c));
    } else if (c < 0x800) {
        utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        return FALSE;  // outside what Shift-JIS can hold
    }
    std::string sjis;
    // A failed conversion or an empty result posts nothing and reports FALSE.
    if (!Utf8ToSjis(utf8, sjis) || sjis.empty()) return FALSE;
    UINT kind = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    CWindowSystem& system = GetWindowSystem();
    // Put in front of everything queued, trail byte first so that the lead byte comes out first.
    for (auto it = sjis.rbegin(); it != sjis.rend(); ++it) {
        // Each copy keeps the key message's window, lParam, time and point, with wParam holding
        // one Shift-JIS byte.
        MSG m = *msg;
        m.message = kind;
        m.wParam = static_cast<unsigned char>(*it);
        m.character = 0;
        system.PostFront(GetCurrentThreadId(), m);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    // A thread message has no window procedure to call, so it gives 0.
    if (!msg || !msg->hwnd) return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { GetWindowSystem().PostQuit(exitCode); }

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
        case WM_SYSCOMMAND:
            // The low four bits of the command are masked off before comparing.
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
                case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
                default: break;
            }
            return 0;
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        // Every other message, and any system command not listed, gets no action and returns 0.
        default: return 0;
    }
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    std::memcpy(state, GetWindowSystem().KeyStateOfThisThread(), 256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
    if (!state) return FALSE;
    std::memcpy(GetWindowSystem().KeyStateOfThisThread(), state, 256);
    return TRUE;
}

short GetKeyState(int vk) {
    // Keys outside the 256-entry table read as up and not toggled.
    if (vk < 0 || vk > 255) return 0;
    BYTE v = GetWindowSystem().KeyStateOfThisThread()[vk];
    // A down key sets the sign bit 0x8000 and a toggled key sets bit 0. For example, entry 0x81
    // gives 0x8001, which is negative as a short.
    return static_cast<short>(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

// Returns the same non-null value whatever module name is passed.
HINSTANCE GetModuleHandleA(const char*) { return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}); }

ATOM RegisterClassExA(const WNDCLASSEXA* wc) { return wc ? GetWindowSystem().RegisterClass(*wc) : 0; }

BOOL GetClassInfoExA(HINSTANCE, const char* className, WNDCLASSEXA* wc) {
    return GetWindowSystem().FindClass(className, wc);
}

BOOL UnregisterClassA(const char* className, HINSTANCE) { return GetWindowSystem().UnregisterClass(className); }

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL menu, DWORD) {
    if (!rect) return FALSE;
    // Only a menu bar changes the rectangle, and it grows upward. With a 20-pixel bar, {0, 0, 640,
    // 480} becomes top -20, an outer height of 500. Style and extended style have no effect.
    if (menu) rect->top -= GetWindowSystem().GetMenuBarHeight();
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* caption, DWORD style, int x, int y,
                     int width, int height, HWND owner, HMENU menu, HINSTANCE, void*) {
    CWindowSystem& system = GetWindowSystem();
    WNDCLASSEXA wc;
    if (!system.FindClass(className, &wc)) return nullptr;
    // The window is created hidden, and the menu is attached before showing, so it first appears
    // with its menu and final client size. WS_VISIBLE is restored into the stored style
    // afterwards, so GetWindowLongPtrA reports the style the caller asked for.
    HWND hwnd = system.Create(wc, exStyle, caption, style & ~WS_VISIBLE, x, y, width, height, owner, false);
    if (!hwnd) return nullptr;
    if (menu) system.SetMenu(hwnd, menu);
    if (style & WS_VISIBLE) system.Show(hwnd, SW_SHOW);
    system.With(hwnd, [&](CWindowSystem::Window& w) { w.style = style; });
    return hwnd;
}

HWND CreateMenuBarWindow(HWND owner, const char* className, const char* caption) {
    CWindowSystem& system = GetWindowSystem();
    WNDCLASSEXA wc;
    if (!owner || !system.FindClass(className, &wc)) return nullptr;
    RECT client;
    if (!system.GetClientRect(owner, client)) return nullptr;
    // Sized to the owner's client width and one menu bar high, at position (0, 0).
    return system.Create(wc, WS_EX_TOPMOST, caption, WS_POPUP, 0, 0, client.right, system.GetMenuBarHeight(), owner,
                         true);
}

BOOL DestroyWindow(HWND hwnd) { return GetWindowSystem().Destroy(hwnd); }

// A window is live while the window system still knows its owning thread.
BOOL IsWindow(HWND hwnd) { return GetWindowSystem().GetThread(hwnd) != 0; }

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    LONG_PTR value = 0;
    // An unknown window or an unknown index leaves value at 0.
    GetWindowSystem().With(hwnd, [&](CWindowSystem::Window& w) {
        switch (index) {
            case GWL_USERDATA: value = w.userData; break;
            case GWL_WNDPROC: value = reinterpret_cast<LONG_PTR>(w.proc); break;
            case GWL_STYLE: value = static_cast<LONG_PTR>(w.style); break;
            case GWL_EXSTYLE: value = static_cast<LONG_PTR>(w.exStyle); break;
            default: break;
        }
    });
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    LONG_PTR previous = 0;
    GetWindowSystem().With(hwnd, [&](CWindowSystem::Window& w) {
        switch (index) {
            case GWL_USERDATA: previous = w.userData; w.userData = value; break;
            case GWL_WNDPROC:
                // Subclassing: the window's messages go to the new procedure.
                previous = reinterpret_cast<LONG_PTR>(w.proc);
                // A null procedure is not installed, but the current one is still returned.
                if (value) w.proc = reinterpret_cast<WNDPROC>(value);
                break;
            case GWL_STYLE: previous = static_cast<LONG_PTR>(w.style); w.style = static_cast<DWORD>(value); break;
            case GWL_EXSTYLE: previous = static_cast<LONG_PTR>(w.exStyle); w.exStyle = static_cast<DWORD>(value); break;
            default: break;
        }
    });
    return previous;
}

BOOL SetWindowTextA(HWND hwnd, const char* caption) {
    return GetWindowSystem().SetCaption(hwnd, caption ? caption : "");
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string caption;
    // With returns false for an unknown window; the buffer is still made an empty string.
    if (!GetWindowSystem().With(hwnd, [&](CWindowSystem::Window& w) { caption = w.caption; })) {
        buffer[0] = 0;
        return 0;
    }
    // Cut at size - 1 bytes without splitting a double-byte character. The result counts the bytes
    // copied, without the NUL.
    std::size_t n = SjisPrefixLength(caption, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, caption.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

BOOL ShowWindow(HWND hwnd, int command) { return GetWindowSystem().Show(hwnd, command); }

BOOL IsIconic(HWND hwnd) { return GetWindowSystem().IsIconic(hwnd); }

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    return GetWindowSystem().SetPos(hwnd, x, y, width, height, flags);
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return FALSE;
    return GetWindowSystem().GetClientRect(hwnd, *rect);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return FALSE;
    return GetWindowSystem().With(hwnd, [&](CWindowSystem::Window& w) { *rect = w.rect; });
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    POINT origin;
    if (!point || !GetWindowSystem().GetClientOrigin(hwnd, origin)) return FALSE;
    // Adds the client origin: a point (10, 20) with origin (100, 50) becomes (110, 70).
    // ScreenToClient subtracts the same origin.
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    POINT origin;
    if (!point || !GetWindowSystem().GetClientOrigin(hwnd, origin)) return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

HWND SetActiveWindow(HWND hwnd) { return GetWindowSystem().SetActive(hwnd); }

HWND GetActiveWindow() { return GetWindowSystem().GetActive(); }

// TRUE when SetActive returns a window, or else whenever hwnd is still a live window.
BOOL BringWindowToTop(HWND hwnd) { return GetWindowSystem().SetActive(hwnd) != nullptr || IsWindow(hwnd); }

int GetSystemMetrics(int index) {
    CWindowSystem& system = GetWindowSystem();
    switch (index) {
        case SM_CXSCREEN: return system.GetScreenWidth();
        case SM_CYSCREEN: return system.GetScreenHeight();
        case SM_CYMENU: return system.GetMenuBarHeight();
        case SM_SWAPBUTTON: return system.AreButtonsSwapped() ? 1 : 0;
        // Other metrics are not tracked and read as 0.
        default: return 0;
    }
}

void RegisterMenuResource(WORD id, const std::vector<MENUITEMDESC>& items) {
    GetWindowSystem().RegisterMenuResource(id, items);
}

void RegisterIconResource(WORD id, int width, int height, const std::vector<std::uint32_t>& pixels) {
    GetWindowSystem().RegisterIconResource(id, width, height, pixels);
}

HMENU LoadMenuA(HINSTANCE, const char* name) {
    WORD id = ResourceId(name);
    // Menus are found only by integer id; a named menu gives null.
    return id ? GetWindowSystem().LoadMenu(id) : nullptr;
}

BOOL DestroyMenu(HMENU menu) { return GetWindowSystem().DestroyMenu(menu); }

BOOL SetMenu(HWND hwnd, HMENU menu) { return GetWindowSystem().SetMenu(hwnd, menu); }

HMENU GetMenu(HWND hwnd) { return GetWindowSystem().GetMenu(hwnd); }

int EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    // Either greying flag disables the command; a value with neither flag enables it.
    return GetWindowSystem().EnableMenuItem(menu, id, (enable & (MF_GRAYED | MF_DISABLED)) == 0);
}

// Only reports whether the window exists; nothing is redrawn here.
BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }

bool IsMenuItemEnabled(HMENU menu, UINT id) { return GetWindowSystem().IsMenuItemEnabled(menu, id); }

HICON LoadIconA(HINSTANCE instance, const char* name) {
    WORD id = ResourceId(name);
    if (!id) return nullptr;
    // The system's own icons have no pixels here; the host shows its default.
    if (!instance) return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id) | 0x20000);
    return GetWindowSystem().LoadIcon(id);
}

HCURSOR LoadCursorA(HINSTANCE, const char* name) {
    WORD id = ResourceId(name);
    // A cursor handle is the id tagged with 0x20000, the same form LoadIconA gives system icons;
    // no cursor object is loaded.
    return id ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id) | 0x20000) : nullptr;
}

HBRUSH GetStockBrush(int index) {
    // The brush handle is the low byte of index tagged with 0x30000; for example, index 5 gives
    // 0x30005.
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index & 0xFF) | 0x30000);
}

int ShowCursor(BOOL show) { return GetWindowSystem().ShowCursor(show != FALSE); }

// A null point gives FALSE without asking the window system.
BOOL GetCursorPos(POINT* point) { return point && GetWindowSystem().GetCursorPos(*point); }

BOOL PresentToWindow(HWND hwnd, const BYTE* pixels, int pitch, EPixelFormat format, int width, int height,
                     const RECT& rect) {
    return GetWindowSystem().Present(hwnd, pixels, pitch, format, width, height, rect);
}

BOOL SetWindowFullScreen(HWND hwnd, bool fullScreen) { return GetWindowSystem().SetFullScreen(hwnd, fullScreen); }

bool IsWindowFullScreen(HWND hwnd) { return GetWindowSystem().IsFullScreen(hwnd); }
