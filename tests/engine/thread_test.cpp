/*
 * Checks the thread wrapper, the two event kinds and the recursive critical section against real
 * OS threads. CCountingThread records how often its body starts and ends and which thread ran it.
 * Its body sleeps on the wake event until the run flag clears, so Start, a restart and Join can
 * all be judged from those counters. The event tests drive auto-reset and manual-reset events from
 * several threads and through WaitMultiple. The lock test nests CCriticalLock on one section and
 * then takes the section from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/critical_section.h"
#include "engine/event.h"
#include "engine/thread.h"
#include "platform/system.h"

namespace {

// A body that counts its runs and sleeps on the wake event between laps.
class CCountingThread : public CThread {
public:
    // Join runs in the destructor body, before the atomic members are destroyed, so the body stops
    // writing them first; a test that never calls Join still ends with the thread stopped.
    ~CCountingThread() override { Join(); }
    // Runs on the new thread: it counts the start, stores its own thread id so the test can
    // compare it with GetThreadId, and then sleeps on the wake event until IsRunning turns false.
    void ThreadProc() override {
        m_Starts.fetch_add(1);
        m_BodyThread.store(GetCurrentThreadId());
        while (IsRunning()) WaitWake(INFINITE - 1);
        m_Ends.fetch_add(1);
    }
    std::atomic<int> m_Starts{0};
    std::atomic<int> m_Ends{0};
    std::atomic<DWORD> m_BodyThread{0};
};

}  // namespace

// GetThreadId is read right after Start returns, so Start must already have created the thread:
// the id must be nonzero and differ from the test thread's.
TEST(Thread, StartReturnsWithTheBodyRunningAndJoinStopsIt) {
    CCountingThread thread;
    ASSERT_TRUE(thread.Start());
    // The new thread exists and has its id; its body runs on it.
    DWORD id = thread.GetThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_TRUE(thread.IsRunning());
    thread.Join();  // wakes the sleeping body and waits for it
    EXPECT_EQ(thread.m_Starts.load(), 1);
    EXPECT_EQ(thread.m_Ends.load(), 1);
    // The id the body saw from inside equals the one Start reported, so ThreadProc really ran on
    // that thread.
    EXPECT_EQ(thread.m_BodyThread.load(), id);
    EXPECT_FALSE(thread.IsRunning());
    // After Join the id reads 0 again, the same as for an object that never started.
    EXPECT_EQ(thread.GetThreadId(), 0u);
}

// A second Start on a running object must stop and join the first body before it creates the new
// thread, which is why m_Ends is already 1 when Start returns.
TEST(Thread, RestartStopsAndJoinsTheOldThreadFirst) {
    CCountingThread thread;
    ASSERT_TRUE(thread.Start());
    DWORD first = thread.GetThreadId();
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.m_Ends.load(), 1);  // the old body has ended
    EXPECT_NE(thread.GetThreadId(), first);
    thread.Join();
    // Two starts and two ends: the first body ended during the restart, the second at Join.
    EXPECT_EQ(thread.m_Starts.load(), 2);
    EXPECT_EQ(thread.m_Ends.load(), 2);
}

// Every call on a never-started object must be harmless. Join returns, GetPriority reads 0,
// SetPriority still reports success and Suspend returns 0.
TEST(Thread, NeverStartedThreadJoinsAtOnceAndHasNoPriority) {
    CThread thread;
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), 0);
    EXPECT_TRUE(thread.SetPriority(THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(thread.Suspend(), 0u);
    thread.WaitWake(0);  // returns at once
}

TEST(Thread, PriorityIsKeptForTheRunningThread) {
    CCountingThread thread;
    ASSERT_TRUE(thread.Start());
    // The priority is applied to the live thread and read back from it; the destructor's Join then
    // stops the body.
    EXPECT_TRUE(thread.SetPriority(THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(thread.GetPriority(), THREAD_PRIORITY_TIME_CRITICAL);
}

// Join called from inside ThreadProc must not wait on its own thread. It only clears the run flag,
// which the body records before it signals m_Done.
TEST(Thread, JoinFromTheBodyOnlyClearsTheRunFlag) {
    struct CSelfStopping : CThread {
        void ThreadProc() override {
            Join();
            m_Cleared.store(!IsRunning());
            m_Done.Set();
        }
        std::atomic<bool> m_Cleared{false};
        CManualResetEvent m_Done;
    } thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.m_Done.Wait(0), WAIT_OBJECT_0);
    EXPECT_TRUE(thread.m_Cleared.load());
    thread.Join();
}

TEST(Event, AutoResetWakesOneWaiterPerSet) {
    CAutoResetEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            if (event.Wait(0) == WAIT_OBJECT_0) woken.fetch_add(1);
        });
    event.Set();
    while (woken.load() < 1) std::this_thread::yield();
    // One Set released exactly one waiter, and the second Set below releases the other, so both
    // threads can be joined.
    EXPECT_EQ(event.Wait(1), WAIT_TIMEOUT);  // consumed by exactly one waiter
    EXPECT_EQ(woken.load(), 1);
    event.Set();
    for (auto& w : waiters) w.join();
    EXPECT_EQ(woken.load(), 2);
}

// A manual-reset event stays set through any number of successful waits until Reset. IsSignaled
// follows Set and Reset on both kinds, not what a wait consumes.
TEST(Event, ManualResetStaysSignalledAndTheFlagFollowsSetAndReset) {
    CManualResetEvent manual;
    EXPECT_FALSE(manual.IsSignaled());
    EXPECT_EQ(manual.Wait(1), WAIT_TIMEOUT);
    manual.Set();
    EXPECT_EQ(manual.Wait(1), WAIT_OBJECT_0);
    EXPECT_EQ(manual.Wait(1), WAIT_OBJECT_0);
    EXPECT_TRUE(manual.IsSignaled());
    manual.Reset();
    EXPECT_FALSE(manual.IsSignaled());

    CAutoResetEvent automatic;
    automatic.Set();
    EXPECT_EQ(automatic.Wait(1), WAIT_OBJECT_0);
    EXPECT_TRUE(automatic.IsSignaled());  // a consuming wait leaves the flag
    EXPECT_EQ(automatic.Wait(1), WAIT_TIMEOUT);
}

// When waiting for any event, the result is WAIT_OBJECT_0 plus the index of the signalled one.
TEST(Event, WaitMultipleReportsTheSignalledIndex) {
    CAutoResetEvent a, b;
    CManualResetEvent c;
    CEvent* events[] = {&a, &b, &c};
    EXPECT_EQ(CEvent::WaitMultiple(3, events, false, 0), WAIT_TIMEOUT);  // 0 polls
    b.Set();
    EXPECT_EQ(CEvent::WaitMultiple(3, events, false, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(CEvent::WaitMultiple(3, events, false, 0), WAIT_TIMEOUT);  // b was consumed
    a.Set();
    c.Set();
    // With a and c set but b not, waiting for all fails even though two of the three are
    // signalled.
    EXPECT_EQ(CEvent::WaitMultiple(3, events, true, 0), WAIT_TIMEOUT);
    b.Set();
    // Once all three are set, wait-all succeeds and consumes both auto-reset events. Only the
    // manual one is still set afterwards.
    EXPECT_EQ(CEvent::WaitMultiple(3, events, true, 0), WAIT_OBJECT_0);
    EXPECT_EQ(a.Wait(1), WAIT_TIMEOUT);
    EXPECT_EQ(c.Wait(1), WAIT_OBJECT_0);  // manual stays
    // A count of 0 is rejected with WAIT_FAILED.
    EXPECT_EQ(CEvent::WaitMultiple(0, events, false, 0), WAIT_FAILED);
}

// Two nested locks on one section from the same thread must not deadlock, and a lock built from
// nullptr takes nothing.
TEST(CriticalSection, IsRecursiveAndANullLockDoesNothing) {
    CCriticalSection section;
    {
        CCriticalLock outer(section);
        CCriticalLock inner(section);
        CCriticalLock none(nullptr);
    }
    std::atomic<bool> taken{false};
    std::thread other([&] {
        CCriticalLock lock(section);
        taken.store(true);
    });
    // The other thread can take the section only because leaving the scope released both nested
    // locks.
    other.join();
    EXPECT_TRUE(taken.load());
}
