// The user's desktop folder on the host: XDG_DESKTOP_DIR from the environment
// or from the user-dirs file ("$XDG_CONFIG_HOME/user-dirs.dirs", by default
// "~/.config/user-dirs.dirs"), else "$HOME/Desktop".
#pragma once

#include <string>

// The host path (UTF-8) without a final "/"; empty when neither the XDG entry
// nor HOME gives one.
std::string GetDesktopPath();
