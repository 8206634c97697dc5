#include "platform/end_signals.h"

#include <signal.h>

#include <atomic>

namespace {

// Lock-free, so the handler may store into it.
std::atomic<int> g_Signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndSignal(int number) { g_Signal.store(number, std::memory_order_relaxed); }

}  // namespace

void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits resume; the loop sees the flag at its next frame.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

bool IsEndSignalled() { return g_Signal.load(std::memory_order_relaxed) != 0; }

void ForgetEndSignal() { g_Signal.store(0, std::memory_order_relaxed); }
