// Overwriting a file where it stands, with the old file kept until the new one
// is wholly in place.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/wintypes.h"

// One overwrite of an existing file. Begin reads the old file (bytes, length,
// permission bits) into memory and keeps a copy of its bytes on disk outside its
// folder: in "kept-files" under the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), or in /var/tmp when that cannot be written. The copy is a new
// file of a random name, readable and writable by its owner alone (0600)
// whatever the program's own bits, so that no other user can change it before
// it is put back; the program's bits are kept in memory. Reserve makes room for
// the new length where the file system can (so a full disk or a file-size limit
// shows before a byte changes), Write puts the new bytes in place, and Restore
// puts the old file back after a step failed. The kept copy is removed when the
// writer ends, unless a restore failed: then it stays, and KeptCopy names it.
class CInPlaceWriter {
public:
    CInPlaceWriter() = default;
    ~CInPlaceWriter();
    CInPlaceWriter(const CInPlaceWriter&) = delete;
    CInPlaceWriter& operator=(const CInPlaceWriter&) = delete;

    // Opens the target (host path) for writing and keeps it. ERROR_SUCCESS, or
    // why not: ERROR_SHARING_VIOLATION (a running program), ERROR_ACCESS_DENIED,
    // ERROR_WRITE_FAULT (it could not be read or kept). Nothing changes here.
    DWORD Begin(const std::string& target);
    // Room for length bytes; true also where the file system cannot reserve.
    bool Reserve(off_t length);
    // Writes the rest of the open file from over the start of the target,
    // flushes, and cuts the target to what was written.
    bool Write(int from);
    // Writes the old bytes back where writes reached, then the old length and,
    // only where they differ, the old permission bits (which only the owner may
    // set: on a shared install, a program writable through its group or by
    // everyone, the bits never changed and need no setting), flushed. False: the
    // target may be damaged.
    bool Restore();

    // Host path (UTF-8) of the kept copy.
    const std::string& KeptCopy() const { return m_KeptCopy; }

private:
    bool _Keep(const std::string& folder, const std::string& name);
    bool _Step(off_t offset) const;

    int m_File = -1;
    std::string m_Bytes;
    mode_t m_Mode = 0;
    off_t m_Reached = 0;  // end of what the writes changed
    std::string m_KeptCopy;
    bool m_Damaged = false;
};

// For tests only; the programs never set it. When set, it is called before each
// step of an in-place write that changes the target, once the old file is kept:
// the reservation (offset -1) and each write of new bytes (at its offset, in
// pieces of at most 64 KiB), with the kept copy's host path. False fails that
// step as a full disk would: a write after the reservation stops part way, as
// it can where the file system makes no reservation. Set it while no copy runs;
// an empty hook removes it.
using InPlaceStepHook = std::function<bool(const std::string& keptCopy, off_t offset)>;
void SetInPlaceStepHook(InPlaceStepHook hook);
