// Modal dialogs of the installed backend. Texts are Shift-JIS.
#pragma once

#include <string>

#include "platform/wintypes.h"

// Blocks until answered; returns IDOK, IDYES, IDNO, IDRETRY or IDCANCEL.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Asks for a folder; true with its engine path in path, false when cancelled.
bool ChooseFolderDialog(HWND owner, const std::string& title, std::string& path);

// The answer a box gives when nobody can be asked: its first button.
int DefaultMessageBoxAnswer(UINT type);
