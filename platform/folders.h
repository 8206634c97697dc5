// The current folder, folder removal and the temporary folder, by engine path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

// Makes the folder current; FALSE when it does not exist or cannot be entered.
BOOL SetCurrentDirectoryA(const char* path);
// Removes an empty folder.
BOOL RemoveDirectoryA(const char* path);
// $TMPDIR when it is an absolute path, else /tmp, as an engine path ending in "\".
std::string GetTempFolderPath();

// Bytes available to the caller on the file system holding path (its nearest
// existing folder); false when none can be found. A test may fix the answer.
bool GetDiskFreeBytes(const char* path, std::uint64_t& available);
void SetDiskFreeBytesForTesting(bool fixed, std::uint64_t available);
