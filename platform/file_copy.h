// Copying a file over another.
#pragma once

#include "platform/wintypes.h"

// Copies from over to. The copy is written to a temporary file in the target's
// folder and renamed over the target, so the target is the old file or the
// whole new one, never half of it; a program that is running keeps its old
// image and the next start runs the new one. The copy takes the source's
// permission bits. Fails (GetLastError tells why, nothing changed) when the
// source is not a readable file, when the target exists and failIfExists is set
// or it is a folder or read-only (no owner write bit), and when the target's
// folder is missing or not writable (no owner write bit, or refused by the host).
BOOL CopyFileA(const char* from, const char* to, BOOL failIfExists);
