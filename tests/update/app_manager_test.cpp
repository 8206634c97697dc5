/*
 * Tests the process-wide application manager, the per-thread value store and per-thread COM
 * counting. The manager keeps one entry per thread that holds an application and a program
 * pointer. After AttachThread, a thread reads and writes another thread's entry. Each thread store
 * gives every thread its own value and is registered while it lives. ComInitialize counts calls
 * per thread but initialises the platform once per thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com.h"
#include "platform/system.h"
#include "update/app_manager.h"
#include "update/thread_store.h"

using namespace trevlin;

namespace {

// Reports the fixed window handle it was built with, so lookups by window can be checked.
class CFakeApp : public CAppBase {
public:
    explicit CFakeApp(std::uintptr_t window) : m_Window(reinterpret_cast<HWND>(window)) {}
    HWND GetHWnd() const override { return m_Window; }

private:
    HWND m_Window;
};

}  // namespace

TEST(UpdateAppManager, EntriesByThreadAttachedThreadsAndWindows) {
    CAppManager& manager = CAppManager::Instance();
    CFakeApp app(0x100), other(0x200);
    int program = 0;
    // The manager is a singleton shared with other tests, so counts are measured from the starting
    // count rather than from zero.
    std::size_t before = manager.GetEntryCount();
    manager.SetApp(&app);
    // A second SetApp with the same app on the same thread reuses the thread's entry, so the count
    // rises by exactly one.
    manager.SetApp(&app);  // one entry
    EXPECT_EQ(manager.GetEntryCount(), before + 1);
    manager.SetProgram(&program);
    EXPECT_EQ(manager.GetHWnd(), reinterpret_cast<HWND>(0x100));
    EXPECT_EQ(manager.GetProgram(), &program);
    EXPECT_EQ(manager.GetApp(reinterpret_cast<HWND>(0x100)), &app);
    EXPECT_EQ(manager.GetApp(reinterpret_cast<HWND>(0x999)), nullptr);

    const DWORD owner = GetCurrentThreadId();
    HWND seenBefore = reinterpret_cast<HWND>(1), seenAfter = nullptr;
    // A fresh thread has no entry, so GetHWnd gives nullptr until the thread attaches to the owner
    // thread's entry.
    std::thread([&] {
        seenBefore = manager.GetHWnd();
        manager.AttachThread(owner);
        seenAfter = manager.GetHWnd();
        // Once attached, SetApp replaces the owner's app instead of making an entry, so the main
        // thread then reads &other.
        manager.SetApp(&other);  // attached: it sets the owner's entry
    }).join();
    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_EQ(seenAfter, reinterpret_cast<HWND>(0x100));
    EXPECT_EQ(manager.GetApp(), &other);

    // The app is cleared, but the program pointer still set keeps the entry alive: the count stays
    // at before + 1 while app and window read nullptr.
    manager.RemoveApp(&other);  // the program keeps the entry
    EXPECT_EQ(manager.GetEntryCount(), before + 1);
    EXPECT_EQ(manager.GetApp(), nullptr);
    EXPECT_EQ(manager.GetHWnd(), nullptr);
    // With the program cleared as well, the entry goes and the count returns to its start.
    manager.RemoveProgram(&program);
    EXPECT_EQ(manager.GetEntryCount(), before);
}

TEST(UpdateThreadStore, ValuesPerThread) {
    CThreadValueStore store;
    EXPECT_EQ(store.Get(), nullptr);
    store.Set(5);
    // A second Set on the same thread overwrites the first value.
    store.Set(6);
    ASSERT_NE(store.Get(), nullptr);
    EXPECT_EQ(*store.Get(), 6);
    std::int32_t* elsewhere = reinterpret_cast<std::int32_t*>(1);
    // The other thread sees its own empty slot, and its Set(9) leaves the main thread's 6
    // untouched.
    std::thread([&] {
        elsewhere = store.Get();
        store.Set(9);
    }).join();
    EXPECT_EQ(elsewhere, nullptr);
    EXPECT_EQ(*store.Get(), 6);
    store.Remove();
    EXPECT_EQ(store.Get(), nullptr);
    // Each store counts in the registry for exactly its lifetime: construction adds one and
    // destruction takes it away.
    std::size_t registered = CThreadStoreRegistry::Instance().GetCount();
    {
        CThreadValueStore another;
        EXPECT_EQ(CThreadStoreRegistry::Instance().GetCount(), registered + 1);
    }
    EXPECT_EQ(CThreadStoreRegistry::Instance().GetCount(), registered);
}

TEST(UpdateThreadStore, ComIsInitialisedOncePerThread) {
    int platformBefore = GetComInitializeCount();
    EXPECT_TRUE(ComInitialize());
    EXPECT_TRUE(ComInitialize());
    EXPECT_TRUE(ComInitialize());
    // Three calls on one thread count 3 but raise the platform count by only 1.
    EXPECT_EQ(GetComCount(), 3);
    EXPECT_EQ(GetComInitializeCount(), platformBefore + 1);
    std::thread([&] {
        EXPECT_TRUE(ComInitialize());
        // A second thread does its own platform initialisation, so the count is platformBefore + 2
        // until that thread uninitialises.
        EXPECT_EQ(GetComInitializeCount(), platformBefore + 2);
        ComUninitialize();
    }).join();
    for (int i = 0; i < 3; ++i) ComUninitialize();
    EXPECT_EQ(GetComInitializeCount(), platformBefore);
    // An uninitialise with the thread's count already at zero changes neither count.
    ComUninitialize();  // a fourth does nothing
    EXPECT_EQ(GetComInitializeCount(), platformBefore);
    EXPECT_EQ(GetComCount(), 0);
}
