#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/frame_limiter.h"
#include "engine/task_list.h"
#include "engine/timer.h"
#include "platform/headless/headless_backend.h"
#include "platform/system.h"

namespace {

CHeadlessBackend& Clock() { return *GetHeadlessBackend(); }

class CRecordingTask : public CTimedTask {
public:
    explicit CRecordingTask(std::function<void()> onRun = {}) : m_OnRun(std::move(onRun)) {}
    void Run() override {
        m_Times.push_back(GetTickCount());
        if (m_OnRun) m_OnRun();
    }
    std::vector<DWORD> m_Times;
    std::function<void()> m_OnRun;
};

// Exposes the id counter so that the wrap can be reached.
class CTestTaskList : public CTaskList {
public:
    void SetNextId(DWORD id) { m_NextId = id; }
};

// Ticks every ms from start to end on the stepped clock.
void RunClock(CTaskList& list, DWORD start, DWORD end) {
    for (DWORD t = start; t <= end; ++t) {
        Clock().SetClock(t);
        list.Tick();
    }
}

}  // namespace

TEST(Timer, ClocksMeasureAcrossTheWrapAndTheKindIsMultimedia) {
    EXPECT_EQ(CTimer::GetKind(), CTimer::Kind::Multimedia);
    EXPECT_EQ(CTimer::ChooseKind(true, 7), CTimer::Kind::Multimedia);
    EXPECT_EQ(CTimer::ChooseKind(true, 8), CTimer::Kind::TickCount);
    EXPECT_EQ(CTimer::ChooseKind(false, 1), CTimer::Kind::TickCount);

    Clock().SetClock(0xFFFFFFF0u);
    CTimer timer;
    EXPECT_EQ(timer.Elapsed(), 0u);  // no clock yet
    timer.Create();
    EXPECT_EQ(timer.Restart(), 0xFFFFFFF0u);
    Clock().AdvanceClock(0x30);
    EXPECT_EQ(timer.Elapsed(), 0x30u);

    CTickCountTimer ticks;  // the coarse clock works the same way
    ticks.Restart();
    Clock().AdvanceClock(40);
    EXPECT_EQ(ticks.Elapsed(), 40u);
    ticks.Reset();
    EXPECT_EQ(ticks.Elapsed(), GetTickCount());
}

TEST(TaskList, Schedules) {
    struct Case {
        const char* name;
        DWORD interval, firstDelay;
        bool repeat;
        std::vector<DWORD> expected;  // fire times, clock starting at 1000, run to 1100
    };
    const Case cases[] = {
        {"one-shot fires once after its delay", 10, 20, false, {1020}},
        {"repeating fires after the delay, then every interval", 33, 20, true, {1020, 1053, 1086}},
        {"zero delay fires on the first tick", 50, 0, true, {1000, 1050, 1100}},
    };
    for (const auto& c : cases) {
        CTaskList list;
        CRecordingTask task;
        Clock().SetClock(1000);
        list.Add(&task, c.interval, c.firstDelay, c.repeat);
        RunClock(list, 1000, 1100);
        EXPECT_EQ(task.m_Times, c.expected) << c.name;
        EXPECT_EQ(list.IsEmpty(), !c.repeat) << c.name;
    }
}

TEST(TaskList, ARecordRemovedEarlierInTheWalkDoesNotFireThenIsPurged) {
    CTaskList list;
    DWORD secondId = 0;
    CRecordingTask second;
    CRecordingTask first([&] { list.Remove(secondId); });
    Clock().SetClock(500);
    DWORD firstId = list.Add(&first, 10, 10, true);
    secondId = list.Add(&second, 10, 10, true);
    Clock().SetClock(510);
    list.Tick();
    // Removed by an earlier task of the same walk: its task may be re-armed or
    // deleted by now, so it must not run.
    EXPECT_TRUE(second.m_Times.empty());
    // Removed between walks: not fired by the next one either.
    list.Remove(firstId);
    Clock().SetClock(520);
    list.Tick();
    EXPECT_EQ(first.m_Times.size(), 1u);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(TaskList, ATaskMayRemoveOrClearItselfInsideTick) {
    CTaskList list;
    DWORD id = 0;
    DWORD seenId = 0;
    CRecordingTask self([&] {
        seenId = list.GetFirstTaskId();
        list.RemoveNow(id);
        list.Clear();
    });
    CRecordingTask after;
    Clock().SetClock(0);
    id = list.Add(&self, 1, 0, true);
    list.Add(&after, 1, 0, true);
    list.Tick();
    EXPECT_EQ(seenId, id);
    EXPECT_EQ(self.m_Times.size(), 1u);
    EXPECT_TRUE(after.m_Times.empty());  // marked by Clear before its turn
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetFirstTaskId(), 0u);
}

TEST(TaskList, IdsWrapFrom0xFFFFFFFDToOne) {
    CTestTaskList list;
    CRecordingTask task;
    list.SetNextId(0xFFFFFFFCu);
    EXPECT_EQ(list.Add(&task, 1, 1, false), 0xFFFFFFFCu);
    EXPECT_EQ(list.Add(&task, 1, 1, false), 0xFFFFFFFDu);
    EXPECT_EQ(list.Add(&task, 1, 1, false), 1u);
    EXPECT_EQ(list.Add(&task, 1, 1, false), 2u);
    list.RemoveNow(1);
    list.Remove(2);
    list.Purge();
    list.MarkAllRemoved();
    list.Purge();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(FrameLimiter, ThirtyFramesSleepOneSecondLessTheCarriedFraction) {
    Clock().SetClock(7000);
    CFrameLimiter limiter(30);
    EXPECT_EQ(limiter.GetFrameLength(), 2184533u);
    std::vector<DWORD> lengths;
    for (int frame = 0; frame < 300; ++frame) {
        DWORD before = GetTickCount();
        limiter.WaitFrame();  // Sleep advances the stepped clock
        lengths.push_back(GetTickCount() - before);
        EXPECT_TRUE(limiter.IsOnTime());
    }
    auto sum = [&](int n) {
        DWORD total = 0;
        for (int i = 0; i < n; ++i) total += lengths[i];
        return total;
    };
    // 30 x 2184533 / 65536 = 999.9998 ms: the last 10/65536 ms are carried on.
    EXPECT_EQ(sum(30), 999u);
    EXPECT_EQ(sum(300), 9999u);
    EXPECT_EQ(lengths[0], 33u);
    EXPECT_EQ(lengths[3], 34u);
}

TEST(FrameLimiter, AnOverrunIsNotCaughtUp) {
    Clock().SetClock(0);
    CFrameLimiter limiter(30);
    limiter.WaitFrame();
    Clock().AdvanceClock(300);  // the game stalls
    DWORD before = GetTickCount();
    limiter.WaitFrame();
    EXPECT_EQ(GetTickCount(), before);  // no sleep
    // More than 250 ms late is forgiven, not caught up: on time, paced from now.
    EXPECT_TRUE(limiter.IsOnTime());
    before = GetTickCount();
    limiter.WaitFrame();
    EXPECT_TRUE(limiter.IsOnTime());
    EXPECT_EQ(GetTickCount() - before, 33u);
}

TEST(FrameLimiter, LateByLessThanAFrameIsOnTimeByMoreIsNot) {
    Clock().SetClock(0);
    CFrameLimiter limiter(30);
    Clock().AdvanceClock(33 + 20);  // 20 ms late
    limiter.WaitFrame();
    EXPECT_TRUE(limiter.IsOnTime());
    Clock().AdvanceClock(33 + 20 + 40);  // 60 ms behind now
    limiter.WaitFrame();
    EXPECT_FALSE(limiter.IsOnTime());
    // It catches up: the next frame has no sleep and shortens the debt.
    limiter.WaitFrame();
    EXPECT_FALSE(limiter.IsOnTime());
    limiter.WaitFrame();
    EXPECT_TRUE(limiter.IsOnTime());
}

TEST(FrameLimiter, FpsChangesAndFrameClock) {
    Clock().SetClock(0);
    CFrameLimiter zero(0);  // acts as 1 fps
    EXPECT_EQ(zero.GetFps(), 1u);
    EXPECT_EQ(zero.GetFrameLength(), 65536000u);

    CFrameLimiter limiter(30);
    limiter.SetFps(0);
    EXPECT_EQ(limiter.GetFps(), 30u);
    limiter.SetFps(60);
    EXPECT_EQ(limiter.GetFrameLength(), 65536000u / 60);
    limiter.RestartFrameClock();
    Clock().AdvanceClock(20);
    EXPECT_EQ(limiter.GetFrameClock(), 20u);
    Clock().AdvanceClock(20);  // 40 ms >= two 16 ms frames: resets
    EXPECT_EQ(limiter.GetFrameClock(), 65536000u / 60);
}

TEST(IntervalCheck, DueOncePerPeriod) {
    Clock().SetClock(0);
    CIntervalCheck check(10);  // 100 ms
    EXPECT_TRUE(check.IsDue());
    Clock().AdvanceClock(40);
    EXPECT_EQ(check.Check(), 40u);
    EXPECT_FALSE(check.IsDue());
    Clock().AdvanceClock(60);
    EXPECT_EQ(check.Check(), 100u);
    EXPECT_TRUE(check.IsDue());
    EXPECT_EQ(check.Check(), 0u);
}
