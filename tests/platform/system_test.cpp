/*
 * Checks the headless clock, thread ids and priorities, the module path and the instance lock. The
 * clock is set and stepped by hand, and the instance lock leaves a file that the last test
 * removes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/headless/headless_backend.h"
#include "platform/instance_lock.h"
#include "platform/system.h"

TEST(System, HeadlessClockStepsByHandAndWraps) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    ASSERT_NE(headless, nullptr);
    // 0xFFFFFFF0 plus the 0x20 slept wraps past 32 bits to 0x10, and 5 more gives 0x15.
    // GetTickCount and timeGetTime read the same clock.
    headless->SetClock(0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    Sleep(0x20);  // Sleep advances the stepped clock
    EXPECT_EQ(timeGetTime(), 0x10u);
    headless->AdvanceClock(5);
    EXPECT_EQ(GetTickCount(), 0x15u);
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
}

TEST(System, ThreadIdsArePerThreadAndPrioritiesAreKept) {
    DWORD self = GetCurrentThreadId();
    EXPECT_NE(self, 0u);
    // On Linux the id of a process's main thread equals the process id.
    EXPECT_EQ(self, static_cast<DWORD>(getpid()));  // the main thread of the test
    EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_TIME_CRITICAL);
    // Puts the priority back so later code on this thread sees NORMAL again.
    SetThreadPriority(self, THREAD_PRIORITY_NORMAL);
}

TEST(System, ModulePathIsAnEnginePathOfThisProgram) {
    std::string path = GetModuleFileName();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(0, 3), "Z:\\");
    EXPECT_NE(path.find("qv_test_platform"), std::string::npos);
    char small[8];
    // An 8-byte buffer holds 7 characters and the terminator, and 7 is returned.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), 7u);
    EXPECT_EQ(std::string(small), path.substr(0, 7));
}

TEST(System, InstanceLockRefusesASecondHolderUntilReleased) {
    std::string name = "Z:/test/instance-lock-" + std::to_string(getpid());
    bool already = true;
    int first = AcquireInstanceLock(name, already);
    ASSERT_GE(first, 0);
    EXPECT_FALSE(already);
    // A second acquire while the first is held reports the lock as already taken.
    int second = AcquireInstanceLock(name, already);
    EXPECT_TRUE(already);
    ReleaseInstanceLock(second);
    ReleaseInstanceLock(first);
    int third = AcquireInstanceLock(name, already);
    EXPECT_FALSE(already);
    ReleaseInstanceLock(third);
    // Removes the lock file, which is left behind after the last release.
    unlink(GetInstanceLockPath(name).c_str());
}
