// The application skeleton with its window on a thread of its own, bound
// callbacks, and the debug window (a list box) fed by DebugPrint.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/encoding.h"
#include "platform/headless/headless_window_system.h"
#include "platform/system.h"
#include "platform/window_controls.h"
#include "tests/update/update_kit.h"
#include "update/app_base.h"
#include "update/app_manager.h"
#include "update/debug_log.h"
#include "update/debug_print.h"
#include "update/function_callback.h"
#include "update/timer_thread.h"

using namespace trevlin;

namespace {

struct CCounter {
    int calls = 0;
    void Hit() { ++calls; }
};

int g_FreeCalls = 0;
void FreeHit() { ++g_FreeCalls; }

// Collect is installed as the DebugPrint sink, so g_Lines holds each diagnostic line; tests clear
// it before use.
std::vector<std::string> g_Lines;
void Collect(const char* line) { g_Lines.emplace_back(line); }

class CQuestionApp : public CAppBase {
public:
    // With ending the process turned off, closing this application's window ends only its thread,
    // so the test process keeps running.
    CQuestionApp() { SetEndsProcess(false); }
    // Runs on the window thread while the test thread polls, hence the atomics; answer decides
    // whether a WM_CLOSE is accepted.
    bool CanClose() override {
        ++asked;
        return answer;
    }
    std::atomic<int> asked{0};
    std::atomic<bool> answer{false};
};

// Adds nothing to the base; used where window creation is forced to fail.
class CBrokenApp : public CAppBase {
public:
    CBrokenApp() { SetEndsProcess(false); }
};

}  // namespace

TEST(UpdateCallbacks, MemberAndFreeFunctions) {
    CCounter a, b;
    std::unique_ptr<function_callback> member(bind_callback(&a, &CCounter::Hit));
    member->Call();
    // inner_bind moves the member callback to another object, so the second Call hits b instead of
    // a.
    member->inner_bind(&b);
    member->Call();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);

    g_Lines.clear();
    SetDebugPrintSink(Collect);
    std::unique_ptr<function_callback> free(bind_callback(&FreeHit));
    // A free-function callback has no object to rebind: the attempt prints one diagnostic line and
    // the call still reaches FreeHit.
    free->inner_bind(&a);
    free->Call();
    SetDebugPrintSink(nullptr);
    EXPECT_EQ(g_FreeCalls, 1);
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_NE(g_Lines[0].find(Utf8ToSjis("bindは行えない")), std::string::npos);

    // The timer thread takes a bound callback and owns it.
    CTimerThread timers;
    CCounter c;
    // AddTimer takes ownership of the newly bound callback; a single RunPass fires it once.
    timers.AddTimer(bind_callback(&c, &CCounter::Hit), 0, 10, 1);
    timers.RunPass();
    EXPECT_EQ(c.calls, 1);
}

TEST(UpdateAppBase, RunMakesTheWindowOnItsOwnThreadAndCloseAsksFirst) {
    CQuestionApp app;
    // Run returns once the window exists on a thread of its own, which is why its thread id
    // differs from the test thread's and the manager maps the window to the app.
    ASSERT_TRUE(app.Run());
    HWND window = app.GetHWnd();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_NE(app.GetThreadId(), GetCurrentThreadId());
    EXPECT_EQ(CAppManager::Instance().GetApp(window), &app);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Application");

    // Refused: the window stays; asked once.
    app.Close();
    while (app.asked == 0) std::this_thread::yield();
    // Because CanClose answered false, the close was refused: the thread and window both survive.
    EXPECT_TRUE(app.IsThreadRunning());
    EXPECT_TRUE(IsWindow(window));
    // Quit skips the question and ends the thread; the program goes on.
    app.Quit();
    while (app.IsThreadRunning()) std::this_thread::yield();
    // StopAndWait joins the ended thread; asked is still 1 because Quit never calls CanClose, and
    // the manager has forgotten the destroyed window.
    app.StopAndWait();
    EXPECT_EQ(app.asked, 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CAppManager::Instance().GetApp(window), nullptr);
}

TEST(UpdateAppBase, AWindowThatCannotBeMadeReleasesRunAtOnce) {
    CBrokenApp app;
    g_Lines.clear();
    SetDebugPrintSink(Collect);
    // With creation failing, Run must return false without waiting; the checks below expect a
    // failure report and no timeout message.
    GetHeadlessWindowSystem()->FailWindowCreation(true);
    EXPECT_FALSE(app.Run());
    GetHeadlessWindowSystem()->FailWindowCreation(false);
    SetDebugPrintSink(nullptr);
    // StopAndWait is still called after a failed Run.
    app.StopAndWait();
    bool reported = false;
    // Every collected line is searched, since other diagnostics may be printed before or after the
    // failure report.
    for (const std::string& l : g_Lines) reported |= l.find(Utf8ToSjis("ウィンドウ作成に失敗しました")) != std::string::npos;
    EXPECT_TRUE(reported) << g_Lines.size() << " " << (g_Lines.empty() ? "" : g_Lines[0]);
    for (const std::string& l : g_Lines) EXPECT_EQ(l.find(Utf8ToSjis("タイムアウト")), std::string::npos);
}

TEST(UpdateAppBase, ACloseWhileAQuestionIsOpenIsSwallowed) {
    // The first application's question is still open when the second one closes.
    struct CNested : CQuestionApp {
        CQuestionApp* other = nullptr;
        // The second app receives a WM_CLOSE while the first one's question is open; that close is
        // dropped without asking, so second.asked stays 0.
        bool CanClose() override {
            ++asked;
            if (other) other->OnHandlerMessage(other->GetHWnd(), WM_CLOSE, 0, 0);
            return false;
        }
    };
    CNested first;
    CQuestionApp second;
    first.other = &second;
    // A refused WM_CLOSE returns 1; WM_DESTROY returns 0.
    EXPECT_EQ(first.OnHandlerMessage(nullptr, WM_CLOSE, 0, 0), 1);
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 0);
    EXPECT_EQ(first.OnHandlerMessage(nullptr, WM_DESTROY, 0, 0), 0);
}

TEST(UpdateDebugWindow, LinesGoToTheListBoxNewestSelected) {
    update_kit::CUpdateFolder folder;
    CDebugLog log;
    // Both the window and file switches start off, so Output is discarded and no window exists
    // yet.
    EXPECT_FALSE(log.IsDebugWindowEnabled());
    log.Output("dropped");  // both switches off
    EXPECT_EQ(log.GetWindowApp().GetHWnd(), nullptr);

    // Enabling creates the list-box window, titled and sized 300 by 150, on its own thread.
    log.EnableDebugWindow();
    HWND list = log.GetWindowApp().GetHWnd();
    ASSERT_NE(list, nullptr);
    char title[64] = {};
    GetWindowTextA(list, title, sizeof title);
    EXPECT_EQ(std::string(title), Utf8ToSjis("デバッグ表示"));
    RECT r{};
    GetWindowRect(list, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 150);

    log.Output("one");
    log.Output(Utf8ToSjis("二行目"));
    int selection = -1;
    // GetListBoxLines returns the lines and the selected index; the newest of the two lines is
    // selected, index 1.
    std::vector<std::string> lines = GetListBoxLines(list, &selection);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], Utf8ToSjis("二行目"));
    EXPECT_EQ(selection, 1);
    // The list is drawn: the newest line on the selection's blue, the first on white.
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(GetHeadlessWindowSystem()->GetHostPicture(pixels, width, height, list));
    // A height of at least 28 keeps rows 6 and 20 inside the window for the pixel checks: row 20
    // near the right edge has the selection's blue, row 6 is white, and the first 40 columns of
    // row 7 contain black text.
    ASSERT_GE(height, 28);
    EXPECT_EQ(pixels[static_cast<std::size_t>(20) * width + width - 4] & 0xFFFFFF, 0x0000A0u);
    EXPECT_EQ(pixels[static_cast<std::size_t>(6) * width + width - 4] & 0xFFFFFF, 0xFFFFFFu);
    bool inked = false;
    for (int x = 0; x < 40; ++x) inked |= (pixels[static_cast<std::size_t>(7) * width + x] & 0xFFFFFF) == 0;
    EXPECT_TRUE(inked);
    // An optional screenshot is saved when the environment variable is set.
    if (const char* shot = std::getenv("QV_DEBUG_WINDOW_BMP"))
        GetHeadlessWindowSystem()->SaveHostPictureBmp(shot, list);
    log.ClearDebugWindow();
    EXPECT_TRUE(GetListBoxLines(list).empty());
    // Nothing reached the log file.
    EXPECT_FALSE(log.IsDebugLogEnabled());

    // Closing the window stops only its own thread.
    PostMessageA(list, WM_CLOSE, 0, 0);
    while (log.GetWindowApp().IsThreadRunning()) std::this_thread::yield();
    // The WM_CLOSE ended the window thread on its own; StopAndWait joins it while the log object
    // lives on.
    log.GetWindowApp().StopAndWait();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_TRUE(GetListBoxLines(list).empty());  // the control forgot its lines
}

TEST(UpdateDebugWindow, LinesFromOtherThreadsAreAddedOnTheWindowThreadInOrder) {
    // Records the thread id of each LB_ADDSTRING the list receives and returns 0.
    struct CThreadRecorder : CMessageHook {
        std::mutex lock;
        std::vector<DWORD> threads;
        LRESULT OnMessage(HWND, UINT msg, WPARAM, LPARAM) override {
            if (msg == LB_ADDSTRING) {
                std::lock_guard<std::mutex> guard(lock);
                threads.push_back(GetCurrentThreadId());
            }
            return 0;
        }
    };
    update_kit::CUpdateFolder folder;
    CDebugLog log;
    log.EnableDebugWindow();
    HWND list = log.GetWindowApp().GetHWnd();
    ASSERT_NE(list, nullptr);
    CThreadRecorder recorder;
    log.GetWindowApp().AddMessageHandler(&recorder);
    // Each of two threads prints four lines; the two sequences may interleave, but each must keep
    // its own order and all eight lines must be added on the window thread.
    auto print = [&log](char prefix) {
        for (int i = 0; i < 4; ++i) log.Output(std::string(1, prefix) + std::to_string(i));
    };
    std::thread first(print, 'a'), second(print, 'b');
    first.join();
    second.join();
    int selection = -1;
    std::vector<std::string> lines = GetListBoxLines(list, &selection);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(selection, 7);
    int nextA = 0, nextB = 0;
    for (const std::string& line : lines) {
        // Per-prefix counters check that each thread's numbers appear as 0, 1, 2, 3 in sequence.
        int& next = line[0] == 'a' ? nextA : nextB;
        EXPECT_EQ(line.substr(1), std::to_string(next++)) << line;
    }
    // Removing the hook first means the window thread no longer writes to recorder.threads while
    // it is read.
    log.GetWindowApp().RemoveMessageHandler(&recorder);
    ASSERT_EQ(recorder.threads.size(), 8u);
    for (DWORD thread : recorder.threads) EXPECT_EQ(thread, log.GetWindowApp().GetThreadId());
    // Quit and StopAndWait end the window thread before the log and recorder go out of scope.
    log.GetWindowApp().Quit();
    log.GetWindowApp().StopAndWait();
}
