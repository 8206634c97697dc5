// Timers on the headless clock: the test steps the clock and runs a pass
// itself, so each pass's calls have happened when it returns (the timer
// thread's own passes see the same clock and never call twice).
#include <gtest/gtest.h>

#include <atomic>

#include "platform/headless/headless_backend.h"
#include "update/timer_thread.h"

using trevlin::CTimerThread;

TEST(UpdateTimers, OneShotPeriodicPausedAndRemoved) {
    CHeadlessBackend* clock = GetHeadlessBackend();
    ASSERT_NE(clock, nullptr);
    CTimerThread timers;
    std::atomic<int> once{0}, often{0}, paused{0};
    DWORD oneShot = timers.AddTimer([&] { ++once; }, 100, 1000, 1);
    EXPECT_EQ(oneShot, 2u);  // ids start at 2
    DWORD periodic = timers.AddTimer([&] { ++often; }, 0, 10, 0);
    DWORD pausing = timers.AddTimer([&] { ++paused; }, 20, 20, 0);
    EXPECT_EQ(timers.AddTimer(nullptr, 0, 0, 0), 0u);

    timers.RunPass();
    EXPECT_EQ(often, 1);  // due at once
    EXPECT_EQ(once, 0);
    timers.Pause(pausing);
    clock->AdvanceClock(100);
    EXPECT_EQ(timers.RunPass(), 1u);  // a periodic timer is due soon
    EXPECT_EQ(once, 1);
    EXPECT_EQ(often, 2);
    EXPECT_EQ(paused, 0);
    clock->AdvanceClock(1000);
    timers.RunPass();
    EXPECT_EQ(once, 1);  // one-shot: gone
    EXPECT_EQ(timers.GetActiveCount(), 2u);

    // 1100 ms paused: the pausing timer is still 20 ms from its first call.
    timers.Resume(pausing);
    clock->AdvanceClock(19);
    timers.RunPass();
    EXPECT_EQ(paused, 0);
    clock->AdvanceClock(1);
    timers.RunPass();
    EXPECT_EQ(paused, 1);

    timers.RemoveTimer(periodic);
    timers.RemoveTimer(12345);  // no such timer: nothing
    int before = often;
    clock->AdvanceClock(100);
    timers.RunPass();
    EXPECT_EQ(often, before);
    timers.RemoveAll();
    EXPECT_EQ(timers.GetActiveCount(), 0u);
    EXPECT_EQ(timers.RunPass(), 50u);  // nothing due: the long wait
}

TEST(UpdateTimers, ACallbackMayAddAndRemoveTimers) {
    CHeadlessBackend* clock = GetHeadlessBackend();
    CTimerThread timers;
    std::atomic<int> added{0};
    DWORD self = 0;
    self = timers.AddTimer(
        [&] {
            timers.AddTimer([&] { ++added; }, 1, 0, 1);
            timers.RemoveTimer(self);
        },
        5, 5, 0);
    clock->AdvanceClock(5);
    timers.RunPass();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(timers.GetActiveCount(), 1u);  // the added one; the adder removed itself
    clock->AdvanceClock(1);
    timers.RunPass();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(timers.GetActiveCount(), 0u);
}

// A timer of three calls: the first after its delay, the next ones a period
// after the call before; a pause (asked twice: the second asks nothing more)
// moves the next call on by the whole paused time; after the third call the
// timer is gone.
TEST(UpdateTimers, ACountedTimerCallsThatOftenAtItsPeriodAndAPauseDelaysItsNextCall) {
    CHeadlessBackend* clock = GetHeadlessBackend();
    CTimerThread timers;
    std::atomic<int> calls{0};
    const DWORD id = timers.AddTimer([&] { ++calls; }, 10, 30, 3);
    const auto runAfter = [&](DWORD ms) {
        clock->AdvanceClock(ms);
        timers.RunPass();
        return calls.load();
    };
    EXPECT_EQ(runAfter(9), 0);
    EXPECT_EQ(runAfter(1), 1);   // the first delay
    EXPECT_EQ(runAfter(29), 1);  // the period runs from the first call
    EXPECT_EQ(runAfter(1), 2);

    timers.Pause(id);
    EXPECT_EQ(runAfter(100), 2);  // paused: not called
    timers.Pause(id);             // already paused: the pause still dates from the first
    EXPECT_EQ(runAfter(100), 2);
    timers.Resume(id);
    // 200 ms paused: the third call is still the whole period away.
    EXPECT_EQ(runAfter(29), 2);
    EXPECT_EQ(runAfter(1), 3);
    EXPECT_EQ(timers.GetActiveCount(), 0u);  // its count is reached
    EXPECT_EQ(runAfter(1000), 3);
}
