// The current folder, folder removal and the temporary folder, by engine path.
#pragma once

#include <string>

#include "platform/wintypes.h"

// Makes the folder current; FALSE when it does not exist or cannot be entered.
BOOL SetCurrentDirectoryA(const char* path);
// Removes an empty folder.
BOOL RemoveDirectoryA(const char* path);
// $TMPDIR when it is an absolute path, else /tmp, as an engine path ending in "\".
std::string GetTempFolderPath();
