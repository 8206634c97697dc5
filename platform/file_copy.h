// Copying a file over another.
#pragma once

#include "platform/wintypes.h"

// Copies from over to. When the target's folder takes new files, the copy is
// written to a temporary file there and renamed over the target, so the target
// is the old file or the whole new one, never half of it; a program that is
// running keeps its old image and the next start runs the new one. The copy
// takes the source's permission bits.
//
// When the folder refuses new files (no owner write bit, or refused by the host)
// but the target exists and may be written, the target is overwritten in place,
// as the Windows call does: the new bytes are written over the old ones, flushed,
// and the file is cut to the new length. It keeps its own permission bits. A
// write that fails part way fails the copy (ERROR_WRITE_FAULT) and may leave the
// target damaged.
//
// Fails (GetLastError tells why, nothing changed) when the source is not a
// readable file, when the target exists and failIfExists is set or it is a
// folder or read-only (no owner write bit), when the target's folder is missing,
// and when the target is missing and its folder takes no new files.
BOOL CopyFileA(const char* from, const char* to, BOOL failIfExists);
