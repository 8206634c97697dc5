// Shift-JIS-safe path helpers, folder creation, file-name splitting, the
// process-wide static lock and the folder chooser. Paths are Shift-JIS engine
// paths; no routine here ever takes a trail byte for "\" or a letter. Where a
// result is not defined (a failed lookup), the output is empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/critical_section.h"
#include "platform/encoding.h"
#include "platform/wintypes.h"

// Lower-cases ASCII letters in place, skipping double-byte characters.
void ToLowerPath(std::string& text);
void ToUpperPath(std::string& text);
std::string SlashToBackslash(std::string_view in);
std::string BackslashToSlash(std::string_view in);
// Collapses each run of "\\" into one "\", except a leading pair (UNC prefix).
std::string RemoveDoubleBackslash(std::string_view in);
// Full path of name: names with a drive colon or a UNC prefix are only cleaned;
// others are resolved against the current folder. Empty for an empty name.
std::string GetFullPath(std::string_view name);
// The full path cut before its last "\" that has something after it
// ("C:\a\b" -> "C:\a", "C:\a" -> "C:"). False (and out empty) when there is no
// such "\" or the result would be a lone "\".
bool GetParentPath(std::string& out, std::string_view path);
// Creates every folder along path (drive or UNC paths after resolving); folders
// that exist already are no error.
void CreateDirectoryTree(std::string_view path);
// "bgm\a.ogg" -> name "a", extension "ogg" (no dot); no dot gives an empty extension.
void SplitFileName(std::string& nameOut, std::string& extOut, std::string_view path);
// "C:\a\b.txt" -> folder "C:\a" (drive + folder without its final "\"), file "b.txt".
void SplitDirectory(std::string& dirOut, std::string& fileOut, std::string_view path);
// True for a relative name that stays below the current folder: not empty, no
// drive, no leading separator and no ".." component. Names read from data files
// pass this before they become the names of files that are written.
bool IsSafeDataPath(std::string_view name);
// The program's folder without a final "\".
std::string GetModuleDirectory();

// The process-wide lock, built on first use.
CCriticalSection& GetStaticLock();

// Lets the player choose a folder; true with its path in pathOut, false when cancelled.
bool BrowseForFolder(HWND owner, const std::string& title, std::string& pathOut);
