/*
 * Tests the per-thread registry kept by CAppManager and the single-instance guard. Each registry
 * case runs its body on a new thread through OnFreshThread, because entries are keyed by thread
 * and a fresh thread starts with none. CFakeApp and CFakeProgram are the registered objects, and
 * CFakeApp records what is forwarded to it. The cases check four things: lookups without an entry
 * return null, a program and an application registered in either order share one entry, destroying
 * the program keeps the entry, and display changers and message handlers reach the registered
 * application.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/app_interface.h"
#include "engine/app_manager.h"
#include "engine/program_base.h"
#include "engine/single_instance.h"
#include "engine/task_list.h"

namespace {

// Application whose overrides only record calls or return fixed values. PumpMessage returns true
// for its first two calls and false from the third, as m_Pumps goes 1, 2, 3. GetHWnd returns the
// object's own address, so a test can compare handles. The handler hooks keep the last pointer
// passed to them.
class CFakeApp : public CAppInterface {
public:
    bool Run() override { return true; }
    void Main() override {}
    void SetOwnThread(bool) override {}
    bool PumpMessage() override { return ++m_Pumps < 3; }
    CAppWindow* GetWindow() override { return nullptr; }
    HWND GetHWnd() override { return reinterpret_cast<HWND>(this); }
    CTaskList* GetTaskList() override { return &m_Tasks; }
    void AddMessageHandler(CMessageHandler* h) override { m_Added = h; }
    void RemoveMessageHandler(CMessageHandler* h) override { m_Removed = h; }
    void WaitWake() override {}
    void SetupWindowClass(CWindowDesc*) override {}
    void Stop() override {}
    int m_Pumps = 0;
    CTaskList m_Tasks;
    CMessageHandler* m_Added = nullptr;
    CMessageHandler* m_Removed = nullptr;
};

class CFakeProgram : public CProgramBase {
public:
    void Main() override {}
};

// Runs f on a thread of its own, so that each case starts without an entry.
template <typename F>
void OnFreshThread(F f) {
    // Joining before returning keeps objects captured by reference in the caller's frame alive
    // while f runs, and lets the caller check results afterwards.
    std::thread t(f);
    t.join();
}

}  // namespace

// A fresh thread has no entry, so every getter returns null, and AddMessageHandler with a null
// handler must return without reaching any application.
TEST(AppManager, LookupsFromAThreadThatRegisteredNothingAreNull) {
    OnFreshThread([] {
        EXPECT_EQ(CAppManager::GetApp(), nullptr);
        EXPECT_EQ(CAppManager::GetProgram(), nullptr);
        EXPECT_EQ(CAppManager::GetChangeDisplay(), nullptr);
        EXPECT_EQ(CAppManager::GetHWnd(), nullptr);
        EXPECT_EQ(CAppManager::GetTaskList(), nullptr);
        CAppManager::AddMessageHandler(nullptr);  // nothing to forward to
    });
}

TEST(AppManager, ProgramFirstThenAppShareOneEntryPerThread) {
    CFakeApp app;
    OnFreshThread([&] {
        CFakeProgram program;  // registers with a null application
        EXPECT_EQ(CAppManager::GetProgram(), &program);
        EXPECT_EQ(CAppManager::GetApp(), nullptr);
        EXPECT_EQ(program.GetApp(), nullptr);
        // With no application in the entry, the program's PumpMessage returns false instead of
        // forwarding.
        EXPECT_FALSE(program.PumpMessage());
        CAppManager::RegisterApp(&app);  // fills the same entry
        EXPECT_EQ(CAppManager::GetApp(), &app);
        EXPECT_EQ(CAppManager::GetProgram(), &program);
        EXPECT_EQ(CAppManager::GetHWnd(), app.GetHWnd());
        EXPECT_EQ(CAppManager::GetTaskList(), &app.m_Tasks);
        CAppManager::UnregisterApp(&app);
    });
    // Another thread sees none of it.
    EXPECT_NE(CAppManager::GetApp(), &app);
}

// Destroying the program at the end of the inner block unregisters only the program; the
// application stays until UnregisterApp empties the entry for this thread.
TEST(AppManager, UnregisteringTheProgramKeepsTheEntry) {
    CFakeApp app;
    OnFreshThread([&] {
        CAppManager::RegisterApp(&app);
        {
            CFakeProgram program;
            EXPECT_EQ(program.GetApp(), &app);
            // This forwards to CFakeApp, whose first PumpMessage call returns true.
            EXPECT_TRUE(program.PumpMessage());
        }
        EXPECT_EQ(CAppManager::GetProgram(), nullptr);
        EXPECT_EQ(CAppManager::GetApp(), &app);
        CAppManager::UnregisterApp(&app);
        EXPECT_EQ(CAppManager::GetApp(), nullptr);
    });
}

TEST(AppManager, DisplayChangersAndHandlersForward) {
    CFakeApp app;
    // These pointers are reinterpreted addresses of CFakeApp fields; the test only stores,
    // compares and passes them on.
    auto* changer = reinterpret_cast<CChangeDisplayDDraw*>(&app.m_Pumps);
    auto* handler = reinterpret_cast<CMessageHandler*>(&app.m_Tasks);
    OnFreshThread([&] {
        CAppManager::SetChangeDisplay(changer);  // no entry yet: nothing happens
        EXPECT_EQ(CAppManager::GetChangeDisplay(), nullptr);
        CAppManager::RegisterApp(&app);
        CAppManager::SetChangeDisplay(changer);
        EXPECT_EQ(CAppManager::GetChangeDisplay(), changer);
        EXPECT_EQ(CAppManager::FindChangeDisplay(&app), changer);
        CAppManager::AddMessageHandler(handler);
        CAppManager::RemoveMessageHandler(handler);
        EXPECT_EQ(app.m_Added, handler);
        EXPECT_EQ(app.m_Removed, handler);
        // Resetting with the changer that is currently set clears it from the entry.
        CAppManager::ResetChangeDisplay(changer);
        EXPECT_EQ(CAppManager::GetChangeDisplay(), nullptr);
        CAppManager::UnregisterApp(&app);
    });
    // The worker thread unregistered the app before it ended, so no entry holds it any more, even
    // when asked from another thread.
    EXPECT_EQ(CAppManager::FindChangeDisplay(&app), nullptr);
}

// While the first guard is open, a second guard in the same process reports that it is not first.
// After first.Close(), a new guard is first again.
TEST(SingleInstance, ASecondGuardOnTheSameProgramIsNotFirst) {
    CSingleInstance first;
    first.Create();
    EXPECT_TRUE(first.IsFirstInstance());
    {
        CSingleInstance second;
        second.Create();
        EXPECT_FALSE(second.IsFirstInstance());
    }
    first.Close();
    CSingleInstance third;
    third.Create();
    EXPECT_TRUE(third.IsFirstInstance());
}
