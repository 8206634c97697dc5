// The framework's shell helpers: message pumps, elevated starts (through
// pkexec where the host has it), opening a document with its program
// (xdg-open), free space, the folder and file choosers, the desktop's
// background, and the administrator test.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

namespace trevlin {

// Removes and dispatches every pending message of the calling thread; the
// dialog form offers each to the dialog first.
void PumpMessages();
void PumpDialogMessages(HWND dialog);

// As RunProgram, giving the started process (0 on failure).
DWORD RunProgramGetProcess(const std::string& path, bool wait, const std::string& workingFolder);
// On systems that elevate (all that this host reports), through pkexec when it
// is on the PATH; otherwise, and on older systems, as RunProgram with the
// arguments after the quoted path.
bool RunProgramElevated(const std::string& path, bool wait, const std::string& workingFolder,
                        const std::string& arguments);
// Opens a file or folder with the desktop's program for it (xdg-open); the
// verb is not used by this host. False when xdg-open is missing or cannot start.
bool ShellOpen(HWND owner, const std::string& path, const std::string& verb);
// The engine path of a program found on the host's PATH; empty when absent.
std::string FindHostProgram(const std::string& name);

// Bytes available to the caller on the drive of root; 0 on failure.
std::uint64_t GetDiskFreeSpace64(const std::string& root);
// Whether the program runs as the administrator (root); asked once.
bool IsAdministrator();
// The folder chooser starting at initialFolder; the chosen folder or empty.
std::string BrowseForFolder(HWND owner, const std::string& initialFolder, const std::string& title);
// The file choosers: a file to open (it must exist) or a name to save under.
// filter holds NUL-ended pairs of a name and its ';'-separated patterns, ended
// by an empty name ("Text\0*.txt\0\0"); a name saved without an extension
// gets defaultExtension. The chosen path, or empty when cancelled.
std::string GetOpenFilePath(HWND owner, const std::string& filter, const std::string& defaultExtension,
                            const std::string& initialFolder, const std::string& initialFile,
                            const std::string& title);
std::string GetSavePath(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        const std::string& initialFolder, const std::string& initialFile, const std::string& title);

// Brings the window of another running copy of the program to the front: a
// top-level window whose process's executable has the file part of
// programPath (on this host also with ".exe" taken off either name). False
// when none is found or there is no display.
bool ActivateRunningProgram(const std::string& programPath);

// Makes the picture the desktop's background through gsettings (the light and
// the dark picture). False when gsettings is not on the PATH, the picture is
// not a file, or gsettings refuses.
bool SetWallpaper(const std::string& path);

}  // namespace trevlin
