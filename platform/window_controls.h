// What a program with several windows of its own needs beyond the game's one
// window: the system's control classes (a list box that keeps its lines, an
// edit box that keeps its text, and the rest as plain windows), calling a saved
// window procedure, focus, input-context association, and the few window calls
// that only ask for a repaint. The control classes exist once
// RegisterSystemControlClasses has run (the framework calls it before it
// creates its first window).
#pragma once

#include <string>

#include "platform/imm.h"
#include "platform/window.h"

inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr LRESULT LB_ERR = -1;

inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;

inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// "BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC".
bool IsSystemControlClass(const char* className);
void RegisterSystemControlClasses();

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A dialog's own keyboard handling; these windows have none, so FALSE.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);

// The focus window of the calling thread; SetFocus returns the previous one.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Pictures are kept by the layer and shown whole, so these only check the window.
BOOL UpdateWindow(HWND hwnd);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Shows or hides at once (the layer does not animate).
BOOL AnimateWindow(HWND hwnd, DWORD milliseconds, DWORD flags);
inline constexpr DWORD AW_HIDE = 0x00010000;
inline constexpr DWORD AW_ACTIVATE = 0x00020000;
inline constexpr DWORD AW_BLEND = 0x00080000;
// Fills the window's client picture with one colour (0x00RRGGBB) and shows it.
BOOL FillWindow(HWND hwnd, std::uint32_t colour);

// The input context of a window: null detaches it. Returns the one it had
// (each window starts with the thread's default context).
HIMC ImmAssociateContext(HWND hwnd, HIMC context);

// Drops what the controls keep per window handle (lines, focus, contexts):
// the window system calls it when it is replaced, since handles start again.
void ForgetWindowControls();

// A list box's lines (tests and the layer's drawing).
std::vector<std::string> GetListBoxLines(HWND hwnd, int* selection = nullptr);
