// Other programs' windows on the X display, through a connection of our own
// (no toolkit thread is needed).
#pragma once

#include <string>

// The file part of an executable's path with a trailing " (deleted)" (a
// program replaced while it runs) taken off.
std::string ExecutableFileName(const std::string& linkTarget);

// Whether a running executable's file name stands for the program name asked
// for: equal as they stand, or once a trailing ".exe" is taken off either
// (programs named for Windows carry it, their Linux builds do not).
bool SameProgramName(const std::string& executable, const std::string& wanted);

// Finds a top-level window of another process whose executable's file name
// is that program name (UTF-8), shown or minimised, and brings it to the
// front: mapped, activated through the window manager (_NET_ACTIVE_WINDOW),
// raised and given the input focus. The first such window only. False without
// a display or when no window matches.
bool ActivateX11ProgramWindow(const std::string& programName);
