#include "platform/gtk/gtk_thread.h"

#include <gtk/gtk.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct SGtkThread {
    std::mutex lock;
    std::condition_variable started;
    // Set once, before ready is published; read without the lock afterwards.
    std::atomic<bool> ready{false};
    bool hasDisplay = false;
    std::thread::id id;
    std::deque<std::function<void()>> tasks;
};

SGtkThread& State() {
    // Never destroyed: the thread outlives static destruction and may still
    // look at it while the process ends.
    static SGtkThread* state = new SGtkThread;
    return *state;
}

// One idle source per task, each running the oldest task: the order holds, and
// a task that runs a modal dialog (a nested main loop) does not hold up the
// tasks posted after it.
gboolean RunOldestTask(gpointer) {
    SGtkThread& s = State();
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        if (s.tasks.empty()) return G_SOURCE_REMOVE;
        task = std::move(s.tasks.front());
        s.tasks.pop_front();
    }
    task();
    return G_SOURCE_REMOVE;
}

// One plain line on standard error that says why no window can open: the
// program's own box says only that its window failed, and a user on a
// server or in a container needs to know it is the display.
void SayWhyThereIsNoDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland)
        std::fprintf(stderr, "%s: no desktop display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     program_invocation_short_name);
    else
        std::fprintf(stderr, "%s: cannot open the desktop display %s\n", program_invocation_short_name,
                     hasX11 ? x11 : wayland);
}

void ThreadMain() {
    SGtkThread& s = State();
    bool display = gtk_init_check(nullptr, nullptr);
    if (!display) SayWhyThereIsNoDisplay();
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.hasDisplay = display;
        s.id = std::this_thread::get_id();
        s.ready.store(true, std::memory_order_release);
    }
    s.started.notify_all();
    if (!display) return;
    // The thread holds the default context for the rest of the run.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
}

}  // namespace

bool StartGtkThread() {
    SGtkThread& s = State();
    if (s.ready.load(std::memory_order_acquire)) return s.hasDisplay;
    static std::once_flag once;
    std::call_once(once, [] {
        // Detached: it runs until the process ends, with no window left by then.
        std::thread(ThreadMain).detach();
    });
    std::unique_lock<std::mutex> lock(s.lock);
    s.started.wait(lock, [&] { return s.ready.load(); });
    return s.hasDisplay;
}

bool GtkHasDisplay() { return StartGtkThread(); }

bool IsGtkThread() {
    SGtkThread& s = State();
    return s.ready.load(std::memory_order_acquire) && s.id == std::this_thread::get_id();
}

void PostToGtk(std::function<void()> task) {
    if (!GtkHasDisplay()) return;
    if (IsGtkThread()) {
        task();
        return;
    }
    SGtkThread& s = State();
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.tasks.push_back(std::move(task));
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, RunOldestTask, nullptr, nullptr);
}
