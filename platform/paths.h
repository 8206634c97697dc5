// Engine paths keep the Windows form: "\" separators, Shift-JIS names, drive
// letters. The host root "/" is the pseudo-drive "Z:\", so "/home/u/a.bmp" is
// "Z:\home\u\a.bmp". Relative names are relative to the current folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

inline constexpr char kHostDriveLetter = 'Z';

// Splits an engine path at each "\\" outside double-byte characters.
std::vector<std::string> SplitPathComponents(std::string_view text);

// "/home/u/x" (UTF-8) -> "Z:\home\u\x" (Shift-JIS). Empty when the host path is not
// absolute or holds characters Shift-JIS cannot represent.
std::string HostToEnginePath(std::string_view hostUtf8);

// Engine path (absolute or relative to the current folder) -> host path (UTF-8),
// names taken exactly as given (files.h resolves them case-insensitively). "Z:"
// is the host root; other letters map through the drive table (drives.h). False
// for letters without a root, UNC paths and names that are not valid Shift-JIS.
bool EngineToHostPath(std::string_view enginePath, std::string& hostUtf8);

// The current folder as an engine path ("Z:\..."), without a final backslash
// except at the root.
std::string GetCurrentDirectoryPath();

// The full-path function: "/" becomes "\", the name is resolved against the
// current folder (or the root of its drive), and ".", ".." and doubled
// separators are collapsed; a UNC prefix "\\server\share" stays. The result may
// be longer than MAX_PATH. Never splits a double-byte character.
std::string GetFullPathName(std::string_view name);

// The Windows-shaped form: writes the full path into buffer when it fits in size
// bytes (with its NUL) and returns its length; otherwise returns the size needed
// (length + 1) and leaves buffer untouched. filePart, when given, points at the
// last component inside buffer. 0 for an empty name.
DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** filePart);
