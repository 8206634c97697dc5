// Starting programs from a Windows-form command line.
#pragma once

#include <string>

#include "platform/wintypes.h"

// The first token of commandLine (in double quotes, or up to a space) is the
// program's engine path; the rest are its arguments, split at spaces with
// double quotes grouping. The program starts in workingFolder (an engine path;
// empty keeps the current one). Returns the process id, 0 when it could not
// be started.
DWORD StartProcess(const std::string& commandLine, const std::string& workingFolder);
// Waits for a process started above; its exit code (-1 when it did not exit normally).
bool WaitProcess(DWORD processId, int* exitCode);
// Lets a process end on its own: nobody waits for it, and it leaves nothing behind.
void ReleaseProcess(DWORD processId);
