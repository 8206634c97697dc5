/*
 * Tests the updater's critical sections, locks, events and threads. Misused sections and locks are
 * checked through the diagnostic lines they print, which CDebugLines captures while a test runs.
 * Events are checked with zero timeouts, so each wait reports the current state without blocking.
 * Threads are checked through probe subclasses whose bodies record what they saw into fields that
 * the test reads after Join. GetThreadRegistry counts live threads and StopAll is accepted once
 * per process, so the registry tests depend on what earlier tests in the same process left behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"
#include "tests/update/update_kit.h"
#include "update/critical_section.h"
#include "update/debug_print.h"
#include "update/event.h"
#include "update/thread.h"

using namespace trevlin;

namespace {

// Guards g_Lines, because the sink may be called from any thread that prints while the test thread
// reads the lines.
std::mutex g_LinesLock;
std::vector<std::string> g_Lines;

// Collects DebugPrint lines (as UTF-8) while it lives.
class CDebugLines {
public:
    // Clears lines left by an earlier instance and then installs the sink, so Get returns only
    // lines printed during this object's life; the lines are global, so only one instance should
    // live at a time.
    CDebugLines() {
        std::lock_guard<std::mutex> lock(g_LinesLock);
        g_Lines.clear();
        SetDebugPrintSink([](const char* line) {
            std::lock_guard<std::mutex> lock(g_LinesLock);
            // Converted to UTF-8 so the captured lines compare equal to the UTF-8 literals in the
            // expected vectors.
            g_Lines.push_back(SjisToUtf8(line));
        });
    }
    // Removes the sink so later prints do not reach a capture that has ended.
    ~CDebugLines() { SetDebugPrintSink(nullptr); }
    std::vector<std::string> Get() const {
        std::lock_guard<std::mutex> lock(g_LinesLock);
        return g_Lines;
    }
};

}  // namespace

// Expects exactly two lines: one from the bare section's Leave and one from the lock's second
// Leave. The lock's first Leave and its destructor print nothing.
TEST(UpdateLocks, LeavingWhatWasNotEnteredIsReportedAndChangesNothing) {
    CDebugLines lines;
    CCriticalSection section;
    section.Leave();
    EXPECT_EQ(section.GetEntryCount(), 0);
    {
        CCriticalLock lock(&section);
        // Undoes the entry the constructor made, so the count is back to 0 and the second Leave
        // has nothing to undo.
        lock.Leave();
        lock.Leave();
        EXPECT_EQ(section.GetEntryCount(), 0);
    }
    const std::vector<std::string> expected = {
        "CCriticalSection::Leave() Enter()されていないのにLeave()が呼び出された。",
        "CCriticalLock::Leave() Enter()されていないのにLeaveが呼び出された。",
    };
    EXPECT_EQ(lines.Get(), expected);
}

// A Leave from a thread that does not hold the section must be refused and reported. The count
// stays 1 and the holder still owns the section until it leaves itself.
TEST(UpdateLocks, AnotherThreadCannotLeaveTheHoldersSection) {
    CDebugLines lines;
    CCriticalSection section;
    section.Enter();
    std::thread([&] { section.Leave(); }).join();
    EXPECT_EQ(section.GetEntryCount(), 1);
    EXPECT_TRUE(section.IsHeldByCaller());
    ASSERT_EQ(lines.Get().size(), 1u);
    section.Leave();
    // Free again: another thread can take it.
    std::atomic<bool> took{false};
    std::thread([&] {
        section.Enter();
        took = true;
        section.Leave();
    }).join();
    EXPECT_TRUE(took);
}

// The lock's destructor leaves once for each Enter it made, so two entries become 0. A lock given
// nullptr and a section destroyed while held each print one line.
TEST(UpdateLocks, ALockEnteredTwiceLeavesTwiceAndASectionDestroyedHeldIsReleased) {
    CDebugLines lines;
    CCriticalSection section;
    {
        CCriticalLock lock(&section);
        lock.Enter();
        EXPECT_EQ(section.GetEntryCount(), 2);
        EXPECT_EQ(lock.GetEntryCount(), 2);
    }
    EXPECT_EQ(section.GetEntryCount(), 0);
    {
        CCriticalLock nothing(nullptr);
        // The constructor counts its own entry even though the section is null; the lock only
        // reports the null section.
        EXPECT_EQ(nothing.GetEntryCount(), 1);
    }
    {
        CCriticalSection held;
        held.Enter();
        // Destroyed with two entries; the destructor reports this once, not once per entry.
        held.Enter();
    }
    const std::vector<std::string> expected = {
        "CCriticalLock::CCriticalLock() 無効なクリティカルセクションが渡された。",
        "CCriticalSection::~CCriticalSection() Leave()されていないまま解放されようとしている。",
    };
    EXPECT_EQ(lines.Get(), expected);
}

TEST(UpdateEvents, AutoResetReleasesOneWaitManualResetEveryWait) {
    CAutoResetEvent automatic;
    CManualResetEvent manual;
    EXPECT_EQ(automatic.Wait(0), WAIT_TIMEOUT);
    automatic.Set();
    manual.Set();
    // An auto-reset event releases a single wait and then reverts, so the next zero wait times
    // out.
    EXPECT_EQ(automatic.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(automatic.Wait(0), WAIT_TIMEOUT);
    EXPECT_TRUE(automatic.IsSignaled());  // the remembered state stays
    EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);
    manual.Reset();
    EXPECT_EQ(manual.Wait(0), WAIT_TIMEOUT);
    EXPECT_FALSE(manual.IsSignaled());
    // After Close, Wait fails instead of timing out, and Set returns false.
    automatic.Close();
    EXPECT_EQ(automatic.Wait(0), WAIT_FAILED);
    EXPECT_FALSE(automatic.Set());
}

// Waiting for any event returns the lowest signalled index and consumes only that event. A failed
// wait for all consumes none. A successful wait for all consumes every event. A count of zero
// fails.
TEST(UpdateEvents, WaitingOnSeveral) {
    CAutoResetEvent events[3];
    EXPECT_EQ(WaitForEvents(3, events, false, 0), WAIT_TIMEOUT);
    events[2].Set();
    events[1].Set();
    // Events 1 and 2 are set; index 1 wins and is reset, and event 2 stays set for the later
    // waits.
    EXPECT_EQ(WaitForEvents(3, events, false, 0), WAIT_OBJECT_0 + 1);
    // Event 0 is unset, so waiting for all times out and leaves event 2 signalled.
    EXPECT_EQ(WaitForEvents(3, events, true, 0), WAIT_TIMEOUT);
    events[0].Set();
    events[1].Set();
    EXPECT_EQ(WaitForEvents(3, events, true, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForEvents(3, events, false, 0), WAIT_TIMEOUT);  // all three released
    EXPECT_EQ(WaitForEvents(0, events, false, 0), WAIT_FAILED);
    // A set from another thread ends a wait without limit.
    std::thread setter([&] { events[2].Set(); });
    EXPECT_EQ(WaitForEvents(3, events, false, INFINITE), WAIT_OBJECT_0 + 2);
    setter.join();
}

namespace {

// Records, from inside the body, the thread's priority at its first instruction, its thread id,
// and what IsRunning and WaitStop return after a stop request. joinItself and waitForStop are
// plain bools, so they must be set before Start.
class CProbeThread : public CThread {
public:
    ~CProbeThread() override { Join(); }
    void ThreadProc() override {
        firstPriority = ::GetThreadPriority(::GetCurrentThreadId());
        ranOn = ::GetCurrentThreadId();
        // A Join called from the body itself cannot wait for its own thread; the test expects it
        // to request the stop and return.
        if (joinItself) Join();  // only asks for the stop
        stoppedInside = !IsRunning();
        // INFINITE - 1 is a bounded but very long timeout, so in practice the loop ends only
        // through the stop request.
        while (waitForStop && !WaitStop(INFINITE - 1)) {
        }
        // The stop event stays set: every later sleep ends at once.
        secondWait = WaitStop(INFINITE - 1);
    }
    std::atomic<int> firstPriority{-99};
    std::atomic<DWORD> ranOn{0};
    bool joinItself = false;
    bool waitForStop = false;
    std::atomic<bool> stoppedInside{false};
    std::atomic<bool> secondWait{false};
};

}  // namespace

TEST(UpdateThreads, PriorityHoldsFromTheFirstInstructionAndJoinFromInsideOnlyStops) {
    CProbeThread thread;
    thread.joinItself = true;
    // Because firstPriority was read as the body began, a match shows the priority was applied
    // before the body ran.
    ASSERT_TRUE(thread.Start(THREAD_PRIORITY_TIME_CRITICAL));
    thread.Join();
    EXPECT_EQ(thread.firstPriority, THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_TRUE(thread.stoppedInside);
    EXPECT_TRUE(thread.secondWait);
    // After Join the object holds no thread, so its id is reset to kNoThreadId.
    EXPECT_EQ(thread.GetThreadId(), kNoThreadId);
    EXPECT_FALSE(thread.IsRunning());

    CProbeThread normal;
    ASSERT_TRUE(normal.Start(0));
    normal.Join();
    // The body runs on a new thread, not on the caller's thread.
    EXPECT_NE(normal.ranOn.load(), ::GetCurrentThreadId());
}

// A thread cannot be suspended from outside on this host: both calls fail as
// the Windows calls do, and the body goes on running.
TEST(UpdateThreads, SuspendAndResumeFailWhileTheThreadRunsOn) {
    CProbeThread idle;
    // With no thread started, both calls return 0 rather than the -1 failure value.
    EXPECT_EQ(idle.Suspend(), 0u);  // no thread
    EXPECT_EQ(idle.Resume(), 0u);

    struct CCounter : CThread {
        ~CCounter() override { Join(); }
        void ThreadProc() override {
            while (IsRunning()) {
                ++passes;
                std::this_thread::yield();
            }
        }
        std::atomic<int> passes{0};
    } counter;
    ASSERT_TRUE(counter.Start());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(counter.Suspend(), static_cast<DWORD>(-1));
    int seen = counter.passes.load();
    while (counter.passes.load() <= seen + 1) std::this_thread::yield();  // still running
    EXPECT_EQ(counter.Resume(), static_cast<DWORD>(-1));
    EXPECT_EQ(counter.Resume(), static_cast<DWORD>(-1));  // no count is kept
    counter.Join();
    EXPECT_EQ(counter.Suspend(), 0u);
}

TEST(UpdateThreads, AStopRequestEndsEverySleepAndTheDestructorJoins) {
    // Threads still registered from earlier tests in this process are counted, so the checks below
    // compare against this baseline instead of zero.
    const std::size_t others = GetThreadRegistry().GetCount();  // service threads of earlier tests
    auto thread = std::make_unique<CProbeThread>();
    thread->waitForStop = true;
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(thread->IsRunning());
    EXPECT_EQ(GetThreadRegistry().GetCount(), others + 1);
    thread->RequestStop();
    thread.reset();  // joins
    EXPECT_EQ(GetThreadRegistry().GetCount(), others);
    // Wait for an empty registry only when nothing else was registered; otherwise the wait would
    // never end.
    if (others == 0) GetThreadRegistry().WaitUntilEmpty();
}

namespace {

// Counts its runs into a counter owned by the test, which must outlive the thread.
class CCallback : public CThreadCallback {
public:
    explicit CCallback(std::atomic<int>& runs) : m_Runs(runs) {}
    void Run() override { ++m_Runs; }

private:
    std::atomic<int>& m_Runs;
};

// A thread that, as the last one of the process, stops all.
class CStopper : public CThread {
public:
    ~CStopper() override { Join(); }
    // Blocks on go so that StopAll runs only once the workers have started and the test releases
    // it.
    void ThreadProc() override {
        go.Wait(INFINITE);
        result = GetThreadRegistry().StopAll();
    }
    CManualResetEvent go;
    std::atomic<bool> result{false};
};

class CWorker : public CThread {
public:
    ~CWorker() override { Join(); }
    // Sleeps until a stop is requested, so only StopAll can end these workers.
    void ThreadProc() override {
        while (IsRunning()) WaitStop(INFINITE - 1);
    }
};

}  // namespace

TEST(UpdateThreads, ACallbackRunsInPlaceOfTheBodyAndStopAllStopsTheOthers) {
    // One StopAll per process: an application object of an earlier test in
    // this process made it (ctest runs each test in a process of its own).
    if (GetThreadRegistry().IsStopping()) GTEST_SKIP() << "StopAll was made by an earlier test in this process";
    std::atomic<int> runs{0};
    {
        CProbeThread thread;
        ASSERT_TRUE(thread.StartWithCallback(new CCallback(runs)));
        thread.Join();
        // ranOn keeps its initial 0, so the callback ran and ThreadProc did not.
        EXPECT_EQ(thread.ranOn.load(), 0u);  // the body did not run
    }
    EXPECT_EQ(runs, 1);

    CWorker workers[2];
    for (auto& w : workers) ASSERT_TRUE(w.Start());
    CStopper stopper;
    ASSERT_TRUE(stopper.Start());
    stopper.go.Set();
    stopper.Join();
    // StopAll returned true and stopped the two workers, which the Join loop below confirms.
    EXPECT_TRUE(stopper.result);
    for (auto& w : workers) {
        w.Join();
        EXPECT_FALSE(w.IsRunning());
    }
    EXPECT_FALSE(GetThreadRegistry().StopAll());  // only once per process
}
