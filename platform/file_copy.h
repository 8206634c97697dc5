// Copying a file over another.
#pragma once

#include <string>

#include "platform/wintypes.h"

// What a copy did, and where the old target lies when it may be damaged.
struct SFileCopyReport {
    bool m_Copied = false;
    // False only when a write in place failed and the old bytes could not all be
    // written back: the target may then be neither the old file nor the new one.
    bool m_TargetUnchanged = true;
    // Host path ("/home/..."), in Shift-JIS, of the old target's copy, kept
    // outside its folder: the name the user's own tools take to put it back.
    // Set only when the target may be damaged.
    std::string m_KeptCopy;
};

// Copies from over to. When the target's folder takes new files, the copy is
// written to a temporary file there and renamed over the target, so the target
// is the old file or the whole new one, never half of it; a program that is
// running keeps its old image and the next start runs the new one. The copy
// takes the source's permission bits. Any failure to make, write or flush the
// temporary file fails the copy (ERROR_WRITE_FAULT); the temporary file is
// removed and the target is untouched.
//
// Only when the folder refuses new files (no owner write bit, permission denied
// or a read-only file system) but the target exists and may be written, the
// target is overwritten in place, as the Windows call does (in_place_writer.h):
// the old file is first kept, in memory and as a copy for its owner alone in the
// user's data folder (else /var/tmp), and room for the new length is reserved;
// then the new bytes are written, flushed, and the file is cut to the new
// length; it keeps its own permission bits. A step that fails puts the old bytes
// and length back, and the permission bits where they changed, and fails the
// copy (ERROR_WRITE_FAULT) with the target unchanged; this holds also on a
// shared install, where the program is writable through its group or by
// everyone and belongs to another user. Only when even that fails does the kept
// copy stay, named in the report. When the old file cannot be kept, the copy
// fails and nothing changes.
//
// A file-size limit makes the writes fail (SIGXFSZ is ignored while a copy
// runs); it never ends the process.
//
// Fails (GetLastError tells why, nothing changed) when the source is not a
// readable file, when the target exists and failIfExists is set or it is a
// folder or read-only (no owner write bit), when the target's folder is missing,
// and when the target is missing and its folder takes no new files.
SFileCopyReport CopyFileReporting(const char* from, const char* to, BOOL failIfExists);

// The same, TRUE when copied.
BOOL CopyFileA(const char* from, const char* to, BOOL failIfExists);
