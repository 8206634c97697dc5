// Clocks, sleeping, thread identity and priority, and the program's own path.
#pragma once

#include <string>

#include "platform/wintypes.h"

// Milliseconds since an arbitrary start, wrapping at 2^32. Both clocks read the
// same source; the headless backend steps it by hand.
DWORD GetTickCount();
DWORD timeGetTime();

struct TIMECAPS {
    UINT wPeriodMin = 0;
    UINT wPeriodMax = 0;
};
inline constexpr UINT TIMERR_NOERROR = 0;
inline constexpr UINT TIMERR_NOCANDO = 97;
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
// The host's timers already run at millisecond resolution: both are accepted and do nothing.
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

void Sleep(DWORD ms);

// The host's id of the calling thread (never 0).
DWORD GetCurrentThreadId();

// Thread priorities are recorded per thread id and reported back; the host
// scheduler is left alone (raising priority needs privileges a game does not have).
BOOL SetThreadPriority(DWORD threadId, int priority);
int GetThreadPriority(DWORD threadId);

// Full engine path of the running program ("Z:\...\quorvan"); 0 on failure.
// Writes at most size bytes including the NUL, as the Windows call does.
DWORD GetModuleFileNameA(HINSTANCE module, char* buffer, DWORD size);
std::string GetModuleFileName();
