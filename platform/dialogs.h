// Modal dialogs of the installed backend. Texts are Shift-JIS.
#pragma once

#include <string>

#include "platform/wintypes.h"

// Blocks until answered; returns IDOK, IDYES, IDNO, IDRETRY or IDCANCEL. Once
// an end signal arrived (platform/end_signals.h) a box is not shown: it
// answers as its Cancel or No at once, as an open one is closed.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Asks for a folder; true with its engine path in path, false when cancelled
// (also at once after an end signal).
bool ChooseFolderDialog(HWND owner, const std::string& title, std::string& path);

// The answer a box gives when nobody can be asked: its first button.
int DefaultMessageBoxAnswer(UINT type);

// The answer of a box closed without a choice (its title bar's close button,
// or an end signal): No, Cancel, or OK for a box that has only OK. Never the
// answer that asks for a retry or goes on.
int CancelMessageBoxAnswer(UINT type);
