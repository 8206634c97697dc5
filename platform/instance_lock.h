// The single-instance guard: a lock file whose name is derived from a text (the
// program's path), held with flock for as long as the handle is open. A second
// holder of the same name, in this process or another, is refused.
#pragma once

#include <string>

// Takes the lock named after name. Returns a handle (>= 0) to pass to
// ReleaseInstanceLock, or -1 when the lock file cannot be opened. already is set
// when another holder has the lock; the handle then holds nothing but must still
// be released.
int AcquireInstanceLock(const std::string& name, bool& already);
void ReleaseInstanceLock(int handle);

// The lock file used for name: "$XDG_RUNTIME_DIR/quorvan-<hash>.lock", else under /tmp.
std::string GetInstanceLockPath(const std::string& name);
