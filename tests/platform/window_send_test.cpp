// Sending to a window that another thread owns: the call runs on the owner
// thread, inside its PeekMessageA, and the sender waits for the result.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "platform/window.h"
#include "platform/window_controls.h"
#include "platform/window_system.h"
#include "tests/support/test_app.h"

namespace {

// What the test procedure does with each message.
constexpr UINT kEcho = WM_USER;          // returns wParam * 2 + 1
constexpr UINT kAskBack = WM_USER + 1;   // sends kEcho (wParam) to the window in lParam; + 100
constexpr UINT kAskOther = WM_USER + 2;  // sends kAskBack (wParam, itself) to the window in lParam; + 1000
constexpr UINT kPosted = WM_USER + 3;

struct SCall {
    UINT message;
    DWORD thread;
};
std::mutex g_CallsLock;
std::vector<SCall> g_Calls;

LRESULT SendTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg < WM_USER) return DefWindowProcA(hwnd, msg, wParam, lParam);
    {
        std::lock_guard<std::mutex> lock(g_CallsLock);
        g_Calls.push_back({msg, GetCurrentThreadId()});
    }
    HWND other = reinterpret_cast<HWND>(lParam);
    switch (msg) {
        case kEcho: return static_cast<LRESULT>(wParam * 2 + 1);
        case kAskBack: return SendMessageA(other, kEcho, wParam, 0) + 100;
        case kAskOther: return SendMessageA(other, kAskBack, wParam, reinterpret_cast<LPARAM>(hwnd)) + 1000;
        default: return 0;
    }
}

std::vector<SCall> Calls() {
    std::lock_guard<std::mutex> lock(g_CallsLock);
    return g_Calls;
}

// A thread that creates one window and pumps its queue (Peek with PM_REMOVE,
// then Dispatch) until stopped, then destroys the window. A start routine, when
// given, runs first, after the test opens the gate; it returns whether the
// thread goes on to pump (else it ends at once, leaving its window).
class COwnerThread {
public:
    using StartFn = std::function<bool(HWND)>;
    explicit COwnerThread(const char* className, StartFn start = {}) : m_Start(std::move(start)) {
        auto made = m_Made.get_future();
        m_Thread = std::thread([this, className] { _Body(className); });
        auto [window, id] = made.get();
        m_Window = window;
        m_Id = id;
    }
    ~COwnerThread() {
        Open();
        Join();
    }
    HWND Window() const { return m_Window; }
    DWORD Id() const { return m_Id; }
    void Open() {
        std::call_once(m_Opened, [this] { m_Gate.set_value(); });
    }
    void Join() {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
    }
    // The messages PeekMessageA handed out on the thread.
    std::vector<UINT> HandedOut() {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_HandedOut;
    }

private:
    void _Body(const char* className) {
        HWND window = CreateWindowExA(0, className, "owner", WS_VISIBLE, 0, 0, 300, 150, nullptr, nullptr, nullptr,
                                      nullptr);
        m_Made.set_value({window, GetCurrentThreadId()});
        if (m_Start) {
            m_Gate.get_future().wait();
            if (!m_Start(window)) return;
        }
        while (!m_Stop) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                {
                    std::lock_guard<std::mutex> lock(m_Lock);
                    m_HandedOut.push_back(msg.message);
                }
                DispatchMessageA(&msg);
            }
            std::this_thread::yield();
        }
        DestroyWindow(window);
    }

    StartFn m_Start;
    std::promise<std::pair<HWND, DWORD>> m_Made;
    std::thread m_Thread;
    std::promise<void> m_Gate;
    std::once_flag m_Opened;
    std::atomic<bool> m_Stop{false};
    HWND m_Window = nullptr;
    DWORD m_Id = 0;
    std::mutex m_Lock;
    std::vector<UINT> m_HandedOut;
};

// Returns once the thread has a sent call waiting for it.
void AwaitPendingSend(DWORD thread, std::size_t count = 1) {
    while (GetWindowSystem().GetPendingSends(thread) < count) std::this_thread::yield();
}

class WindowSend : public testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessDisplay();
        {
            std::lock_guard<std::mutex> lock(g_CallsLock);
            g_Calls.clear();
        }
        WNDCLASSEXA wc;
        wc.lpfnWndProc = &SendTestProc;
        wc.lpszClassName = "SendTest";
        ASSERT_NE(RegisterClassExA(&wc), 0);
    }
};

}  // namespace

TEST_F(WindowSend, ACallToAnotherThreadsWindowRunsThereAndReturnsItsResult) {
    COwnerThread owner("SendTest");
    ASSERT_NE(owner.Window(), nullptr);
    EXPECT_EQ(SendMessageA(owner.Window(), kEcho, 20, 0), 41);
    EXPECT_EQ(SendMessageA(owner.Window(), kEcho, 3, 0), 7);
    // Sent calls are never handed out as messages.
    owner.Join();
    EXPECT_TRUE(owner.HandedOut().empty());
    std::vector<SCall> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const SCall& c : calls) EXPECT_EQ(c.thread, owner.Id());

    // On the owning thread the call is made at once, without a pump.
    HWND mine = CreateWindowExA(0, "SendTest", "mine", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageA(mine, kEcho, 1, 0), 3);
    EXPECT_EQ(Calls().back().thread, GetCurrentThreadId());
    DestroyWindow(mine);
}

TEST_F(WindowSend, SentCallsRunBeforeThePostedMessagesOfTheNextPeek) {
    COwnerThread owner("SendTest", [](HWND) { return true; });
    ASSERT_TRUE(PostMessageA(owner.Window(), kPosted, 0, 0));
    LRESULT result = 0;
    std::thread sender([&] { result = SendMessageA(owner.Window(), kEcho, 4, 0); });
    AwaitPendingSend(owner.Id());
    owner.Open();
    sender.join();
    EXPECT_EQ(result, 9);
    owner.Join();
    std::vector<SCall> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, kEcho);
    EXPECT_EQ(calls[1].message, kPosted);
    EXPECT_EQ(owner.HandedOut(), std::vector<UINT>{kPosted});
}

TEST_F(WindowSend, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    // From inside procedures: the test asks A, whose procedure asks B, whose
    // procedure asks A again while A waits for B.
    COwnerThread a("SendTest"), b("SendTest");
    EXPECT_EQ(SendMessageA(a.Window(), kAskOther, 7, reinterpret_cast<LPARAM>(b.Window())), 1115);
    std::vector<SCall> calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].message, kAskOther);
    EXPECT_EQ(calls[0].thread, a.Id());
    EXPECT_EQ(calls[1].message, kAskBack);
    EXPECT_EQ(calls[1].thread, b.Id());
    EXPECT_EQ(calls[2].message, kEcho);
    EXPECT_EQ(calls[2].thread, a.Id());
}

TEST_F(WindowSend, TwoWaitingSendersRunEachOthersCalls) {
    // D waits on C's window; C, before it ever pumps, sends to D's.
    std::atomic<HWND> cWindow{nullptr}, dWindow{nullptr};
    std::atomic<DWORD> cId{0};
    std::atomic<int> answered{0};
    LRESULT fromC = 0, fromD = 0;
    COwnerThread c("SendTest", [&](HWND) {
        AwaitPendingSend(cId);
        fromC = SendMessageA(dWindow, kEcho, 5, 0);
        ++answered;
        return true;
    });
    COwnerThread d("SendTest", [&](HWND) {
        fromD = SendMessageA(cWindow, kEcho, 6, 0);
        ++answered;
        return true;
    });
    cWindow = c.Window();
    dWindow = d.Window();
    cId = c.Id();
    d.Open();
    c.Open();
    // Both keep pumping until both have their answers: a call still queued
    // when its owner ends would be answered 0.
    while (answered < 2) std::this_thread::yield();
    c.Join();
    d.Join();
    EXPECT_EQ(fromC, 11);
    EXPECT_EQ(fromD, 13);
    // Each call ran on the thread that owns its window, while that thread waited.
    std::vector<SCall> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].thread, calls[1].thread);
    for (const SCall& call : calls) EXPECT_TRUE(call.thread == c.Id() || call.thread == d.Id());
}

TEST_F(WindowSend, ACallToADeadWindowEndsWithZero) {
    // The owner thread ended before the call.
    {
        COwnerThread gone("SendTest", [](HWND) { return false; });
        HWND window = gone.Window();
        gone.Open();
        gone.Join();
        EXPECT_EQ(SendMessageA(window, kEcho, 1, 0), 0);
        EXPECT_EQ(PostMessageA(window, kPosted, 0, 0), FALSE);
    }
    // The owner ends, or destroys the window, while the caller waits.
    for (bool destroy : {false, true}) {
        COwnerThread owner("SendTest", [destroy](HWND hwnd) {
            if (!destroy) return false;
            DestroyWindow(hwnd);
            return true;
        });
        LRESULT result = -1;
        std::thread sender([&] { result = SendMessageA(owner.Window(), kEcho, 1, 0); });
        AwaitPendingSend(owner.Id());
        owner.Open();
        sender.join();
        EXPECT_EQ(result, 0) << destroy;
        EXPECT_EQ(GetWindowSystem().GetPendingSends(owner.Id()), 0u);
        owner.Join();
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WindowSend, AResetReleasesWaitingCallersAndIgnoresThreadsOfTheOldSystem) {
    COwnerThread owner("SendTest", [](HWND) { return false; });
    LRESULT result = -1;
    std::thread sender([&] { result = SendMessageA(owner.Window(), kEcho, 1, 0); });
    AwaitPendingSend(owner.Id());
    ResetHeadlessDisplay();
    sender.join();
    EXPECT_EQ(result, 0);
    // The owner thread ends under the new system, which it never used.
    WNDCLASSEXA wc;
    wc.lpfnWndProc = &SendTestProc;
    wc.lpszClassName = "SendTest";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    owner.Open();
    owner.Join();
    COwnerThread fresh("SendTest");
    EXPECT_EQ(SendMessageA(fresh.Window(), kEcho, 2, 0), 5);
}

TEST_F(WindowSend, AListBoxOnItsOwnThreadKeepsTheLinesOfEverySenderInOrder) {
    // As the updater's debug window: lines added under one lock from any thread,
    // each followed by selecting the newest.
    RegisterSystemControlClasses();
    COwnerThread list("LISTBOX");
    ASSERT_NE(list.Window(), nullptr);
    std::mutex logLock;
    std::atomic<int> mismatches{0};
    auto print = [&](char prefix) {
        for (int i = 0; i < 100; ++i) {
            std::string line = prefix + std::to_string(i);
            std::lock_guard<std::mutex> lock(logLock);
            LRESULT index = SendMessageA(list.Window(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            LRESULT count = SendMessageA(list.Window(), LB_GETCOUNT, 0, 0);
            if (count != index + 1) ++mismatches;
            if (SendMessageA(list.Window(), LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0) != count - 1) ++mismatches;
        }
    };
    std::thread other(print, 'b');
    print('a');
    other.join();
    EXPECT_EQ(mismatches, 0);
    int selection = -1;
    std::vector<std::string> lines = GetListBoxLines(list.Window(), &selection);
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(selection, 199);
    int nextA = 0, nextB = 0;
    for (const std::string& line : lines) {
        int& next = line[0] == 'a' ? nextA : nextB;
        EXPECT_EQ(line.substr(1), std::to_string(next)) << line;
        ++next;
    }
    EXPECT_EQ(nextA, 100);
    EXPECT_EQ(nextB, 100);
    list.Join();
    for (UINT message : list.HandedOut()) EXPECT_NE(message, LB_ADDSTRING);
}

TEST(WindowControls, AListBoxLeftOpenAtAResetLeavesNothingToTheNextWindowSystem) {
    ResetHeadlessDisplay();
    RegisterSystemControlClasses();
    HWND first = CreateWindowExA(0, "LISTBOX", "", 0, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    SendMessageA(first, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old line"));
    ResetHeadlessDisplay();  // the window is never destroyed
    RegisterSystemControlClasses();
    HWND second = CreateWindowExA(0, "LISTBOX", "", 0, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(second, first);  // handles start again
    EXPECT_TRUE(GetListBoxLines(second).empty());
    EXPECT_EQ(SendMessageA(second, LB_GETCOUNT, 0, 0), 0);
    DestroyWindow(second);
}
