// GTK runs on one thread that the platform owns. Windows and dialogs are asked
// for from any thread; every GTK call is handed to that thread, in the order
// the calls were made. Asynchronous calls (changing a window, queueing a
// redraw) return at once; synchronous ones (a modal dialog, a question whose
// answer GTK holds) wait for their result. Host events are handled on the GTK
// thread and posted to the message queue of the thread that owns the window.
//
// Rules that keep it free of deadlocks: a synchronous call is never made while
// holding a lock that GTK-thread code takes (the window table's lock), and code
// on the GTK thread never waits for another thread. Engine code (window and
// dialog procedures) never runs on the GTK thread.
#pragma once

#include <functional>
#include <future>
#include <type_traits>

// Starts the thread on first use and waits until GTK looked for a display.
// True when it found one; without a display no task ever runs.
bool StartGtkThread();
bool GtkHasDisplay();
bool IsGtkThread();

// Runs the task on the GTK thread after every task posted before it; on the
// GTK thread itself the task runs at once. Dropped without a display.
void PostToGtk(std::function<void()> task);

// Runs f on the GTK thread and waits for it; returns its result, or fallback
// without a display.
template <class F, class R = std::invoke_result_t<F>>
R CallOnGtk(F f, R fallback) {
    if (!GtkHasDisplay()) return fallback;
    if (IsGtkThread()) return f();
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
    std::future<R> result = task->get_future();
    PostToGtk([task] { (*task)(); });
    return result.get();
}
template <class F>
void RunOnGtk(F f) {
    CallOnGtk([&f] { f(); return true; }, false);
}
