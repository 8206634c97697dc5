// Host files and folders behind engine paths.
#pragma once

#include "platform/wintypes.h"

// Creates one folder. FALSE when it exists already, its parent is missing or the
// path does not map to the host.
BOOL CreateDirectoryA(const char* path, void* security);
