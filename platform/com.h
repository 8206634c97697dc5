// Component-library set-up per thread. Nothing is needed on this platform
// beyond keeping count: the movie players and the updater's per-thread
// registry balance their calls, and tests read the count.
#pragma once

#include "platform/wintypes.h"

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// Calls of CoInitialize not yet balanced by CoUninitialize.
int GetComInitializeCount();
