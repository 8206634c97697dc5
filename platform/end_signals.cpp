#include "platform/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

// Lock-free, so the handler may store into and read them.
std::atomic<int> g_Signal{0};
std::atomic<int> g_WakeRead{-1};
std::atomic<int> g_WakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndSignal(int number) {
    const int savedErrno = errno;
    g_Signal.store(number, std::memory_order_relaxed);
    const int fd = g_WakeWrite.load(std::memory_order_relaxed);
    if (fd >= 0) {
        // A full pipe already wakes its reader: the byte may be dropped.
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void MakeWakePipe() {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    g_WakeRead.store(fds[0]);
    g_WakeWrite.store(fds[1]);
}

}  // namespace

void CatchEndSignals() {
    // The pipe is made once and lives as long as the process.
    static std::once_flag once;
    std::call_once(once, MakeWakePipe);
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits resume; the loop sees the flag at its next frame.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

bool IsEndSignalled() { return g_Signal.load(std::memory_order_relaxed) != 0; }

void ForgetEndSignal() {
    g_Signal.store(0, std::memory_order_relaxed);
    DrainEndSignalWake();
}

int GetEndSignalWakeFd() { return g_WakeRead.load(); }

void DrainEndSignalWake() {
    const int fd = g_WakeRead.load();
    if (fd < 0) return;
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}
