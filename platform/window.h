// Windows and their message queues: the window layer the engine's application
// skeleton stands on. A window belongs to the thread that creates it; messages
// for it are posted to that thread's queue and handed out one at a time by
// PeekMessageA, which first lets the host deliver its pending events (the
// backend turns them into the messages below). Coordinates in messages and in
// GetClientRect are the window's logical client coordinates (640x480 for the
// game), whatever size the host gives the window; the picture is scaled to the
// host size with its aspect kept, and the pointer is mapped back the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
    // Key messages from the host: the character the key types (a Unicode code
    // point, 0 for none). TranslateMessage turns it into WM_CHAR.
    char32_t character = 0;
};

struct WNDCLASSEXA {
    UINT cbSize = sizeof(WNDCLASSEXA);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

// --- Messages -------------------------------------------------------------

// Lets the host deliver its pending events, then hands out at most one message
// of the calling thread's queue (filtered by window and range; 0, 0 = any).
// Consecutive mouse moves for one window are merged into the newest. A handed
// out keyboard or mouse-button message updates the thread's key-state table.
// WM_QUIT comes only once the queue is otherwise empty. Never blocks.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Queues a message for the thread that owns hwnd (the calling thread for a null
// hwnd). FALSE for an unknown window, a full queue (10000 messages), or a
// thread that has ended.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure and returns its result; 0 for an unknown window.
// On the thread that owns the window the call is made at once. From another
// thread it is synchronous and runs on the owner: the caller waits until the
// owner's next PeekMessageA runs it (before any posted message), and meanwhile
// runs the calls sent to its own windows, so two threads may send to each
// other. The wait ends with 0 when the window is destroyed, or its thread
// ends, before the call ran.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A key message that types a character posts WM_CHAR (WM_SYSCHAR with Alt) with
// its Shift-JIS byte, or two messages (lead byte first) for a double-byte one.
// Characters Shift-JIS cannot hold are dropped. TRUE when something was posted.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
void PostQuitMessage(int exitCode);
// The default handling: WM_SYSCOMMAND SC_MINIMIZE and SC_RESTORE minimise and
// restore the window, SC_CLOSE sends WM_CLOSE; WM_CLOSE destroys the window.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The calling thread's key-state table: bit 7 of entry vk is set while the key
// or button is down as far as the handed-out messages tell; bit 0 toggles on
// each press. Mouse buttons are VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1/2.
BOOL GetKeyboardState(BYTE* state);
BOOL SetKeyboardState(const BYTE* state);
short GetKeyState(int vk);

// --- Window classes and windows -------------------------------------------

HINSTANCE GetModuleHandleA(const char* name);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL GetClassInfoExA(HINSTANCE instance, const char* className, WNDCLASSEXA* wc);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Host windows have their frame drawn by the host, so the outer rectangle is
// the client rectangle, plus the menu bar's height when there is a menu.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Creates a top-level window of a registered class, hidden until ShowWindow
// (WS_VISIBLE shows it at once). width and height are the outer size; the
// caption is Shift-JIS. Null when the class is unknown or the host has no display.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* caption, DWORD style, int x, int y,
                     int width, int height, HWND owner, HMENU menu, HINSTANCE instance, void* param);
// The separate menu-bar window of a full-screen owner: an overlay along the
// owner's top edge, hidden until shown, with the class's procedure. Menu
// commands chosen in it are posted to it.
HWND CreateMenuBarWindow(HWND owner, const char* className, const char* caption);
// Sends WM_DESTROY, then removes the window (and the windows it owns).
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
BOOL SetWindowTextA(HWND hwnd, const char* caption);
int GetWindowTextA(HWND hwnd, char* buffer, int size);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsIconic(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int width, int height, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL BringWindowToTop(HWND hwnd);

// Screen size, menu-bar height, and whether the primary mouse button is the right one.
int GetSystemMetrics(int index);

// --- Menus and resources --------------------------------------------------

// One command of a menu bar; the text is Shift-JIS, "&" marks the access key.
struct MENUITEMDESC {
    UINT id = 0;
    std::string text;
};
// Menus and icons live in the program's resource table, filled at start-up
// from the program's own descriptions. Registering an id again replaces it.
void RegisterMenuResource(WORD id, const std::vector<MENUITEMDESC>& items);
// An icon as 32-bit 0xAARRGGBB pixels, top row first.
void RegisterIconResource(WORD id, int width, int height, const std::vector<std::uint32_t>& pixels);

HMENU LoadMenuA(HINSTANCE instance, const char* name);
BOOL DestroyMenu(HMENU menu);
// Attaches the menu bar to the window (null detaches it). The window keeps its
// outer size, so its client area shrinks or grows by the menu bar's height.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// MF_GRAYED or MF_DISABLED greys the command in every window showing the menu;
// returns the previous state, or -1 for an unknown command.
int EnableMenuItem(HMENU menu, UINT id, UINT enable);
BOOL DrawMenuBar(HWND hwnd);
// Whether the command is enabled; false for an unknown one.
bool IsMenuItemEnabled(HMENU menu, UINT id);

HICON LoadIconA(HINSTANCE instance, const char* name);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HBRUSH GetStockBrush(int index);

// --- Cursor ---------------------------------------------------------------

// The host cursor's display counter: shown while it is 0 or more. Returns the new count.
int ShowCursor(BOOL show);
// The pointer in screen coordinates: the client origin of the window it is
// over (the active one) plus its logical client position. In full screen the
// client origin is (0, 0), so screen and client coordinates agree.
BOOL GetCursorPos(POINT* point);

// --- Presentation ---------------------------------------------------------

enum class EPixelFormat { None, X1R5G5B5, R5G6B5, B8G8R8, X8R8G8B8 };

// Converts the rectangle of a picture (top row first) to the window's 32-bit
// client picture at the same place and shows it, scaled to the host window.
// FALSE for an unknown or hidden window or a bad format.
BOOL PresentToWindow(HWND hwnd, const BYTE* pixels, int pitch, EPixelFormat format, int width, int height,
                     const RECT& rect);
// Puts the window into host full screen (the logical picture scaled with its
// aspect kept, black bars) or back. Used by the display device.
BOOL SetWindowFullScreen(HWND hwnd, bool fullScreen);
bool IsWindowFullScreen(HWND hwnd);
