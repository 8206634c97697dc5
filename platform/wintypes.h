// Plain values that cross the platform interface: handles, rectangles, colours,
// window-message numbers, virtual keys, message-box flags and results,
// system-command codes and wait results. Defined here, for this engine.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using HRESULT = std::int32_t;    // negative = failure

// Each handle is a pointer to its own incomplete struct, so passing an HWND where an HMENU is
// expected fails to compile. The window system hands handles out as counted numbers, keyed by
// uintptr_t from 0x1000 for windows and 0x100 for menus, so a handle is never an address to
// dereference.
struct HWND__;
using HWND = HWND__*;  // a window of the window layer
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HDC__;
using HDC = HDC__*;  // a device context of the GDI layer
// Bitmaps, fonts and brushes are only aliases of HGDIOBJ, so unlike the handles above the compiler
// lets one stand where another is expected.
struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;  // any GDI object (bitmap, font, brush)
using HBITMAP = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBRUSH = HGDIOBJ;
struct HMENU__;
using HMENU = HMENU__*;  // a menu of the window layer
// HCURSOR is the same type as HICON, so a cursor handle converts freely to an icon handle and
// back.
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
using ATOM = WORD;
using LONG_PTR = std::intptr_t;
using HANDLE = void*;  // a search handle of the file layer
// All bits set, which is distinct from nullptr. It is an inline const rather than constexpr
// because reinterpret_cast is not allowed in a constant expression.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// BOOL is a plain int, so a BOOL can hold values other than 0 and 1; a test written as == TRUE
// misses those, while != FALSE does not.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr DWORD MAX_PATH = 260;
// Has the same bit pattern as WAIT_FAILED; one is passed in as a timeout and the other comes back
// as a result, so they are never compared with each other.
inline constexpr DWORD INFINITE = 0xFFFFFFFF;

// The members default to zero, and the defaulted == compares all four in declaration order
// (C++20).
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

// Unlike RECT and POINT, SIZE has no operator==.
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

// Red goes in the low byte: RGB(0x12, 0x34, 0x56) is 0x00563412. This is the reverse of the
// 0x00RRGGBB order of the window system's pictures.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
// The cast to BYTE keeps only the low eight bits after the shift, so the unused top byte of a
// COLORREF never leaks into a channel.
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// Only bits 0..31 count. HIWORD(0x12345678) is 0x1234, and on a 64-bit build any bits above 31 are
// dropped.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The value is built as a 32-bit DWORD before the cast, so on a 64-bit build it stays
// non-negative: MAKELPARAM(0, 0xFFFF) is 0xFFFF0000, not -65536. The signed accessors below undo
// this.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// The mask keeps the result to 32 bits even where LPARAM is 32-bit and the intermediate value was
// negative.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELPARAM(lo, hi)) & 0xFFFFFFFFu; }
// Signed client coordinates packed in a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<std::int16_t>(v & 0xFFFF); }
// Each half is sign-extended through int16_t. For lParam 0x0005FFFF this gives x = -1 and y = 5,
// where LOWORD would give x = 65535; this matters for points left of or above the client area.
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
// The signed wheel delta in the high word of WM_MOUSEWHEEL's wParam.
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
inline constexpr int WHEEL_DELTA = 120;

// Resource names: a small integer id stands where a name would.
inline const char* MAKEINTRESOURCEA(WORD id) {
    // The id is carried in the pointer value itself, so the result must never be dereferenced.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
// True for every value below 0x10000, which covers every WORD id. MAKEINTRESOURCEA(0) is nullptr,
// and that counts as an integer resource too.
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
// Keyboard messages lie together from 0x0100 to 0x0106, so a single first..last range given to
// Peek selects them all.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
// Mouse messages lie together from WM_MOUSEMOVE (0x0200) to WM_XBUTTONUP (0x020C); WM_NCMOUSEMOVE
// lies outside that range.
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_IME_SETCONTEXT = 0x0281;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_XBUTTONDOWN = 0x020B;
inline constexpr UINT WM_XBUTTONUP = 0x020C;
// By the Win32 convention, the program's own message numbers start here; every message defined in
// this file lies below it.
inline constexpr UINT WM_USER = 0x0400;

// Mouse-message key flags (wParam) and the extra buttons (high word of wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// These are bits ORed into wParam: with the left button and Shift held, wParam is 0x0005.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr WPARAM MK_XBUTTON1 = 0x0020;
inline constexpr WPARAM MK_XBUTTON2 = 0x0040;
// For WM_XBUTTONDOWN and WM_XBUTTONUP, these numbers go in the high word of wParam beside the MK
// flags: MAKEWPARAM(MK_XBUTTON1, XBUTTON1) is 0x00010020.
inline constexpr WORD XBUTTON1 = 1;
inline constexpr WORD XBUTTON2 = 2;

// WM_SIZE kinds and WM_ACTIVATE states.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
// The WA_ states are carried in the low word of WM_ACTIVATE's wParam, so they are read with
// LOWORD.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// System commands (wParam & 0xFFF0 of WM_SYSCOMMAND).
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// Virtual keys.
inline constexpr int VK_LBUTTON = 0x01;
// Every virtual key here is below 0x100, so each one can index the 256-entry key-state table of a
// thread queue.
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_XBUTTON1 = 0x05;
inline constexpr int VK_XBUTTON2 = 0x06;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_KANA = 0x15;
inline constexpr int VK_KANJI = 0x19;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_CONVERT = 0x1C;
inline constexpr int VK_NONCONVERT = 0x1D;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_HELP = 0x2F;
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
// Only the first keypad digit and a few function keys are named; the rest follow in order, so F10
// is VK_F1 + 9 = 0x79.
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
inline constexpr int VK_OEM_1 = 0xBA;
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF;
inline constexpr int VK_OEM_3 = 0xC0;
inline constexpr int VK_OEM_4 = 0xDB;
inline constexpr int VK_OEM_5 = 0xDC;
inline constexpr int VK_OEM_6 = 0xDD;
inline constexpr int VK_OEM_7 = 0xDE;
inline constexpr int VK_OEM_102 = 0xE2;
inline constexpr int VK_PROCESSKEY = 0xE5;

// Message boxes.
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_RETRYCANCEL = 0x05;
// The button kind sits in the low nibble and the icon in the next one. For MB_YESNO |
// MB_ICONQUESTION = 0x24, masking with MB_TYPEMASK gives 0x04 and masking with MB_ICONMASK gives
// 0x20. Button kinds are numbers, not bits, so they are never ORed together.
inline constexpr UINT MB_TYPEMASK = 0x0F;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is zero, so style & WS_OVERLAPPED is always 0 and cannot show whether it was
// chosen.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// WS_CAPTION is two bits, one of which is WS_BORDER, so a full caption is tested with (style &
// WS_CAPTION) == WS_CAPTION.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Extended styles live in a separate word (Window::exStyle), so this bit is never mixed into
// style.
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
// ShowWindow commands are plain numbers, not bits, and are never ORed together.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// SetWindowPos flags are bits, so several can be ORed together, for example SWP_NOMOVE |
// SWP_NOSIZE to change only other things.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;

// Window data slots.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWL_WNDPROC = -4;

// Menu item states.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
// Both of these are zero, so an enabled item by command id is expressed by leaving out MF_GRAYED
// and MF_DISABLED.
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_SWAPBUTTON = 23;

// Stock objects and system resources (names of the window layer's own handles).
inline constexpr int BLACK_BRUSH = 4;
// These are WORD ids below 0x10000, so MAKEINTRESOURCEA turns them into names that IS_INTRESOURCE
// accepts.
inline constexpr WORD IDI_WINLOGO_ID = 32517;
inline constexpr WORD IDC_ARROW_ID = 32512;

// PeekMessage options.
inline constexpr UINT PM_NOREMOVE = 0x0000;
// With PM_REMOVE, Peek hands the message out and the thread's key state is updated from it; with
// PM_NOREMOVE the message stays queued and the key state is left unchanged.
inline constexpr UINT PM_REMOVE = 0x0001;

// Waits.
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Thread priorities.
inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// Results of the COM-style interfaces (sound).
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
// The top bit is set, so the converted int32 value is negative and FAILED is true for these, as it
// is for the DDERR codes below.
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// DirectDraw results the movie players tell apart.
inline constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
inline constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
// S_FALSE (1) also counts as success, so SUCCEEDED cannot tell it apart from S_OK; compare against
// S_OK where the difference matters.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Error codes.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
