// Shortcuts of the framework. On this desktop a shortcut is a freedesktop
// launcher ("[Desktop Entry]" text) written at the ".lnk" path the caller
// gives, so uninstall lists name the same files as elsewhere.
#pragma once

#include <string>

namespace trevlin {

// Creates the folders of linkPath and the launcher of target there; true.
bool CreateShortcut(const std::string& linkPath, const std::string& target);
// The desktop folder: the registry's "Desktop" shell folder when it is set,
// else the user's desktop folder.
std::string GetDesktopPath();

}  // namespace trevlin
