// The desktop's input method: a GTK input-method context per window (the
// user's input method, or GTK's simple one). While the engine has the context
// open, the window's key events pass through it first.
#pragma once

#include "platform/wintypes.h"

class CWindowSystem;
struct _GdkEventKey;  // GdkEventKey; GDK's headers come after ours (both name TRUE and FALSE)

// True when the window's open context took the key (the engine then sees VK_PROCESSKEY).
bool FilterKeyThroughInputMethod(CWindowSystem& windows, HWND hwnd, _GdkEventKey* event);
// The window gained or lost the keyboard focus.
void SetInputMethodFocus(CWindowSystem& windows, HWND hwnd, bool focused);
