// SendMessageA to a window of another thread, whose loop peeks its queue as
// fast as it can, against the same round trip through a mutex-guarded mailbox
// polled by the other thread; and a send on the owning thread against calling
// the procedure directly.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/window.h"

namespace {

// For WM_USER the reply is wParam + 1, and the benchmarks feed each reply into the next send. This
// makes every call depend on the one before it. Other messages go to the default procedure.
LRESULT BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateBenchWindow() {
    WNDCLASSEXA wc;
    wc.lpfnWndProc = &BenchProc;
    wc.lpszClassName = "BenchSend";
    RegisterClassExA(&wc);  // 0 when an earlier run registered it
    // The window belongs to whichever thread calls this, and that thread's message loop is where
    // sends from other threads are handled.
    return CreateWindowExA(0, "BenchSend", "bench", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

static void SendToAnotherThread(benchmark::State& state) {
    std::atomic<bool> stop{false};
    std::promise<HWND> made;
    // The promise hands the handle back, so sends begin only once the window exists on the owning
    // thread.
    std::thread owner([&] {
        HWND hwnd = CreateBenchWindow();
        made.set_value(hwnd);
        while (!stop) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            std::this_thread::yield();
        }
        DestroyWindow(hwnd);
    });
    HWND hwnd = made.get_future().get();
    WPARAM n = 0;
    // The sending thread waits on the owner, so the case uses real time; CPU time of the sending
    // thread alone would miss that wait.
    for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageA(hwnd, WM_USER, n, 0)));
    stop = true;
    owner.join();
}
BENCHMARK(SendToAnotherThread)->Name("window.send/other thread")->UseRealTime();

// This reference holds the request and the answer under one mutex. The caller keeps the lock from
// setting asked until wait releases it, so the owner cannot answer before the wait begins. The
// predicate also covers spurious wakeups.
static void MailboxRoundTrip(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable answered;
    bool asked = false, done = false;
    WPARAM value = 0;
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        while (!stop) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (asked) {
                    asked = false;
                    value = value + 1;
                    done = true;
                    answered.notify_all();
                }
            }
            std::this_thread::yield();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> guard(lock);
        asked = true;
        done = false;
        answered.wait(guard, [&] { return done; });
        benchmark::DoNotOptimize(value);
    }
    // Stop is set only after the last answer has been received, so the owner never exits with a
    // request still pending.
    stop = true;
    owner.join();
}
BENCHMARK(MailboxRoundTrip)->Name("window.send/=mailbox round trip")->UseRealTime();

static void SendOnTheOwningThread(benchmark::State& state) {
    HWND hwnd = CreateBenchWindow();
    WPARAM n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageA(hwnd, WM_USER, n, 0)));
    DestroyWindow(hwnd);
}
BENCHMARK(SendOnTheOwningThread)->Name("window.send_own/SendMessageA");

static void CallTheProcedure(benchmark::State& state) {
    WNDPROC proc = &BenchProc;
    // Passing the pointer through DoNotOptimize hides its value. The call is then made through the
    // pointer, not inlined. A null window is fine here because WM_USER returns before reaching the
    // default procedure.
    benchmark::DoNotOptimize(proc);
    WPARAM n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(proc(nullptr, WM_USER, n, 0)));
}
BENCHMARK(CallTheProcedure)->Name("window.send_own/=direct call");
