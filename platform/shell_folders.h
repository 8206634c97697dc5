// Per-user folders of the shell, on the XDG base folders.
#pragma once

#include <string>

#include "platform/wintypes.h"

inline constexpr int CSIDL_PROGRAMS = 0x02;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
inline constexpr int CSIDL_APPDATA = 0x1A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x1C;

// The folder's engine path ("Z:\home\u\.local\share") into a MAX_PATH buffer.
// Application data (roaming and local alike) is $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share; the programs menu is its
// "applications" folder (where launchers live); the desktop is the XDG
// desktop folder (desktop_folder.h). With create the folder chain is made when
// missing. FALSE for other folders, without a home, or when the path has no
// Shift-JIS form or does not fit.
BOOL GetShellFolderPath(HWND owner, char* path, int csidl, BOOL create);

// The same as a string; empty on failure.
std::string GetShellFolder(int csidl, bool create = false);

// Makes each missing folder of a host path ("/home/u/.config/x"), private to
// the user; false when one cannot be made.
bool MakeHostFolderChain(const std::string& host);
