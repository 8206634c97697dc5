// The desktop's GTK file and folder choosers (file_chooser.h, ChooseFolder).
#pragma once

#include <string>

#include "platform/file_chooser.h"

// Runs the chooser; true with the chosen engine path (as chosen: the default
// extension is file_chooser.cpp's business). Runs on the GTK thread
// (the desktop backend hands it there). False without a display, when cancelled, or for a name Shift-JIS cannot hold.
bool RunGtkFileChooser(HWND owner, const SFileChooserRequest& request, std::string& path);

// The folder chooser of the backend, on the GTK thread as well.
bool RunGtkFolderChooser(const std::string& titleUtf8, std::string& path);
