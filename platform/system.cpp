/*
 * Forwards clocks and sleeping to the backend, and keeps thread priorities in a locked map without
 * touching the host scheduler. It also reads the executable's host path from /proc/self/exe and
 * hands it back as an engine path, either as a string or as a NUL-terminated Shift-JIS prefix in a
 * caller's buffer.
 */
#include "platform/system.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/encoding.h"
#include "platform/paths.h"

DWORD GetTickCount() { return GetBackend().GetMilliseconds(); }

DWORD timeGetTime() { return GetBackend().GetMilliseconds(); }

UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = GetBackend().GetTimerPeriodMin();
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }

UINT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

void Sleep(DWORD ms) { GetBackend().SleepMilliseconds(ms); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

namespace {
std::mutex g_PriorityLock;
// Maps a thread id to the last priority set for it; an id that was never set reads as
// THREAD_PRIORITY_NORMAL.
std::map<DWORD, int> g_Priorities;
}  // namespace

BOOL SetThreadPriority(DWORD threadId, int priority) {
    std::lock_guard<std::mutex> lock(g_PriorityLock);
    g_Priorities[threadId] = priority;
    return TRUE;
}

int GetThreadPriority(DWORD threadId) {
    std::lock_guard<std::mutex> lock(g_PriorityLock);
    auto it = g_Priorities.find(threadId);
    return it == g_Priorities.end() ? THREAD_PRIORITY_NORMAL : it->second;
}

std::string GetModuleFileName() {
    char host[PATH_MAX];
    // readlink writes no NUL, so one byte is held back for the terminator stored below.
    ssize_t n = readlink("/proc/self/exe", host, sizeof(host) - 1);
    if (n <= 0) return {};
    host[n] = 0;
    return HostToEnginePath(host);
}

DWORD GetModuleFileNameA(HINSTANCE, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string path = GetModuleFileName();
    if (path.empty()) return 0;
    // Truncated to size - 1 bytes, never inside a double-byte character, and NUL-terminated.
    DWORD n = static_cast<DWORD>(SjisPrefixLength(path, size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    // The count leaves out the NUL. With size 1 it is 0, and the buffer holds only the NUL.
    return n;
}
