/*
 * Tests CAppBase through CTestApp on the headless backend. Each test body runs inside the
 * application's run and can script message box answers, press the close box and inspect window
 * state. The tests cover window creation, close confirmation, one message per PumpMessage, handler
 * order and removal, and WM_DESTROY. They also cover a second live application, window creation
 * failure, the bounded error text and the menu window.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/app_manager.h"
#include "engine/change_display.h"
#include "engine/timed_task.h"
#include "platform/direct_draw.h"
#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "tests/support/test_app.h"

namespace {

class AppBase : public testing::Test {
protected:
    // Clears the headless display state and the scripted and recorded message boxes, so nothing
    // from an earlier test leaks in.
    void SetUp() override {
        ResetHeadlessDisplay();
        GetHeadlessBackend()->ClearMessageBoxes();
    }
};

// Records the messages it sees; consumes none unless told to.
class CRecorder : public CMessageHandler {
public:
    LRESULT OnMessage(HWND, UINT msg, WPARAM, LPARAM) override {
        seen.push_back(msg);
        // A non-zero return consumes the message, so later handlers do not see it.
        return msg == consume ? 1 : 0;
    }
    std::vector<UINT> seen;
    UINT consume = 0;
};

// Notes whether the application was still running when the display was changed.
class CRecordingChanger : public CChangeDisplayDDraw {
public:
    explicit CRecordingChanger(CAppBase* app) : m_App(app) {}
    bool ChangeDisplay(int depth, int width, int height) override {
        calls.push_back(depth);
        // PumpMessage's answer at this moment tells whether the application still counted as
        // running when the display was changed.
        runningAtChange = m_App->PumpMessage();
        return CChangeDisplayDDraw::ChangeDisplay(depth, width, height);
    }
    std::vector<int> calls;
    bool runningAtChange = false;

private:
    CAppBase* m_App;
};

const std::string& CloseQuestion() {
    // Static, so the text is converted to Shift-JIS only once; the recorded box text is compared
    // in that encoding.
    static const std::string text = Utf8ToSjis("ゲームを終了しますか？");
    return text;
}

}  // namespace

TEST_F(AppBase, TheWindowIsCreatedWithItsCaptionAndClientSize) {
    CTestApp app([](CTestApp& a) {
        RECT client;
        ASSERT_TRUE(GetClientRect(a.GetHWnd(), &client));
        EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
        auto state = Headless().GetState();
        EXPECT_EQ(state.caption, "DizoDAV_Application");
        EXPECT_TRUE(state.visible);
        EXPECT_TRUE(state.active);
        EXPECT_EQ(CAppManager::GetApp(), &a);
        EXPECT_EQ(a.GetWindow()->GetMenu(), nullptr);
    });
    app.Run();
    // The application is registered with CAppManager only while it runs.
    EXPECT_EQ(CAppManager::GetApp(), nullptr);
}

TEST_F(AppBase, CloseAnsweredNoKeepsRunningAndConsumesTheMessage) {
    CTestApp app([](CTestApp& a) {
        GetHeadlessBackend()->ScriptMessageBox(IDNO);
        // Answering no makes WM_CLOSE return 0 and keeps the window; the close box then goes the
        // same way, so two boxes are recorded.
        EXPECT_EQ(SendMessageA(a.GetHWnd(), WM_CLOSE, 0, 0), 0);
        EXPECT_TRUE(IsWindow(a.GetHWnd()));
        Headless().CloseButton();
        EXPECT_TRUE(a.PumpMessage());
        GetHeadlessBackend()->ScriptMessageBox(IDNO);
        EXPECT_TRUE(a.PumpMessage());
    });
    app.Run();
    auto boxes = GetHeadlessBackend()->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, CloseQuestion());
        EXPECT_EQ(box.caption, Utf8ToSjis("終了確認"));
        EXPECT_EQ(box.flags, MB_ICONQUESTION | MB_YESNO);
    }
}

TEST_F(AppBase, CloseAnsweredYesLeavesFullScreenBeforeStopping) {
    CTestApp app([](CTestApp& a) {
        CRecordingChanger changer(&a);
        // Depth 16 enters full screen, and calls is then cleared so only the restore gets checked.
        // Answering yes restores the display with depth 0 while the application still runs,
        // bringing it back to 32 bits per pixel. Only after that does PumpMessage report the stop.
        ASSERT_TRUE(changer.ChangeDisplay(16, 0, 0));
        EXPECT_TRUE(IsWindowFullScreen(a.GetHWnd()));
        changer.calls.clear();
        GetHeadlessBackend()->ScriptMessageBox(IDYES);
        Headless().CloseButton();
        EXPECT_FALSE(a.PumpMessage());
        EXPECT_EQ(changer.calls, std::vector<int>{0});
        EXPECT_TRUE(changer.runningAtChange);
        EXPECT_FALSE(IsWindowFullScreen(a.GetHWnd()));
        EXPECT_EQ(GetScreenBitsPerPixel(), 32);
        EXPECT_TRUE(IsWindow(a.GetHWnd()));  // the body ends the window, not the close box
    });
    app.Run();
}

TEST_F(AppBase, EachPumpHandsOutOneMessageAndAlwaysTicksTheTasks) {
    struct CCount : CTimedTask {
        int fired = 0;
        void Run() override { ++fired; }
    };
    CTestApp app([](CTestApp& a) {
        // PumpAll drains the start-up messages, so the recorder sees only the two messages posted
        // here, one per pump.
        a.PumpAll();
        CRecorder recorder;
        a.AddMessageHandler(&recorder);
        CCount task;
        a.GetTaskList()->Add(&task, 10, 0, true);
        EXPECT_TRUE(a.PumpMessage());  // nothing queued: the due task still fires
        EXPECT_EQ(task.fired, 1);
        PostMessageA(a.GetHWnd(), WM_USER + 1, 0, 0);
        PostMessageA(a.GetHWnd(), WM_USER + 2, 0, 0);
        EXPECT_TRUE(a.PumpMessage());
        EXPECT_EQ(recorder.seen, std::vector<UINT>{WM_USER + 1});
        EXPECT_TRUE(a.PumpMessage());
        EXPECT_EQ(recorder.seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
        a.RemoveMessageHandler(&recorder);
        // Cleared while task, a local, is still alive.
        a.GetTaskList()->Clear();
    });
    app.Run();
}

TEST_F(AppBase, HandlersSeeMessagesInOrderUntilOneConsumes) {
    CTestApp app([](CTestApp& a) {
        CRecorder first, second;
        // Handlers are asked in the order they were added; first consumes WM_USER + 7, so second
        // sees only WM_USER + 6.
        first.consume = WM_USER + 7;
        a.AddMessageHandler(&first);
        a.AddMessageHandler(&second);
        SendMessageA(a.GetHWnd(), WM_USER + 6, 0, 0);
        SendMessageA(a.GetHWnd(), WM_USER + 7, 0, 0);
        EXPECT_EQ(first.seen, (std::vector<UINT>{WM_USER + 6, WM_USER + 7}));
        EXPECT_EQ(second.seen, std::vector<UINT>{WM_USER + 6});
        a.RemoveMessageHandler(&first);
        a.RemoveMessageHandler(&second);
    });
    app.Run();
}

TEST_F(AppBase, AHandlerMayRemoveItselfOrAnotherWhileDispatching) {
    struct CSelfRemover : CMessageHandler {
        CAppBase* app = nullptr;
        CMessageHandler* alsoRemove = nullptr;
        int calls = 0;
        LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM) override {
            ++calls;
            app->RemoveMessageHandler(this);
            if (alsoRemove) app->RemoveMessageHandler(alsoRemove);
            return 0;
        }
    };
    CTestApp app([](CTestApp& a) {
        CSelfRemover remover;
        CRecorder removed, after;
        remover.app = &a;
        remover.alsoRemove = &removed;
        a.AddMessageHandler(&remover);
        a.AddMessageHandler(&removed);
        a.AddMessageHandler(&after);
        // The remover takes itself and removed out during the first dispatch. As a result, removed
        // never sees a message, after still gets both, and the remover runs once.
        SendMessageA(a.GetHWnd(), WM_USER, 0, 0);
        SendMessageA(a.GetHWnd(), WM_USER + 1, 0, 0);
        EXPECT_EQ(remover.calls, 1);
        EXPECT_TRUE(removed.seen.empty());
        EXPECT_EQ(after.seen, (std::vector<UINT>{WM_USER, WM_USER + 1}));
        a.RemoveMessageHandler(&after);
    });
    app.Run();
}

TEST_F(AppBase, WmDestroyStopsAndPostsQuit) {
    CTestApp app([](CTestApp& a) {
        SendMessageA(a.GetHWnd(), WM_DESTROY, 0, 0);
        // WM_DESTROY stops the pump and leaves WM_QUIT in the queue.
        EXPECT_FALSE(a.PumpMessage());
        MSG m;
        EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_QUIT);
    });
    app.Run();
}

TEST_F(AppBase, ASecondLiveApplicationRunsItsBodyOnAThreadOfItsOwn) {
    std::thread::id firstThread, secondThread;
    // first is live but not yet run when second runs, so second's body goes to a thread of its
    // own. The wait makes sure that body has run before second is destroyed and secondThread is
    // read, and first later runs on the calling thread.
    CTestApp first([&](CTestApp&) { firstThread = std::this_thread::get_id(); });
    {
        CManualResetEvent ran;
        CTestApp second([&](CTestApp&) {
            secondThread = std::this_thread::get_id();
            ran.Set();
        });
        EXPECT_TRUE(second.Run());
        EXPECT_TRUE(second.IsOnOwnThread());
        ran.Wait(INFINITE);
    }
    EXPECT_NE(secondThread, std::thread::id());
    EXPECT_NE(secondThread, std::this_thread::get_id());
    first.Run();
    EXPECT_EQ(firstThread, std::this_thread::get_id());
    EXPECT_FALSE(first.IsOnOwnThread());
}

TEST_F(AppBase, AWindowThatCannotBeCreatedEndsTheProcessWithMinusOne) {
    // EXPECT_EXIT runs the body in a child process, and the scripted IDOK answers the error box.
    // An exit with -1 shows as status 255, since only the low 8 bits are kept.
    EXPECT_EXIT(
        {
            Headless().FailWindowCreation(true);
            GetHeadlessBackend()->ScriptMessageBox(IDOK);
            CTestApp app;
            app.Run();
        },
        testing::ExitedWithCode(255), "");
}

// 200 double-byte characters make 400 bytes, too many for 255. The name is cut so the whole text
// fits and the tail stays whole, and the even length and SjisPrefixLength confirm the cut falls on
// a character boundary.
TEST(WindowCreationError, TheTextIsBoundedAndNeverSplitsACharacter) {
    std::string tail = Utf8ToSjis(" : ウィンドウの作成に失敗しました。\nアプリケーションを強制終了します。");
    EXPECT_EQ(FormatWindowCreationError("Quorvan"), "Quorvan" + tail);
    std::string longName;
    for (int i = 0; i < 200; ++i) longName += Utf8ToSjis("漢");  // 400 bytes of double-byte characters
    std::string text = FormatWindowCreationError(longName.c_str());
    EXPECT_LE(text.size(), 255u);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    std::string name = text.substr(0, text.size() - tail.size());
    EXPECT_EQ(name.size() % 2, 0u);
    EXPECT_EQ(SjisPrefixLength(name, name.size()), name.size());
}

TEST_F(AppBase, TheMenuWindowPassesCommandsToTheMainWindowsHandlers) {
    RegisterMenuResource(101, {{40002, "Exit"}});
    struct CMenuApp : CTestApp {
        using CTestApp::CTestApp;
        // Naming menu resource 101 in the window class gives the window its menu.
        void SetupWindowClass(CWindowDesc* desc) override { desc->wc.lpszMenuName = MAKEINTRESOURCEA(101); }
    };
    CMenuApp app([](CTestApp& a) {
        CAppWindow* w = a.GetWindow();
        ASSERT_TRUE(w->HasMenu());
        ASSERT_NE(w->GetMenuWindow(), nullptr);
        // The menu has its own window, so the client area stays 640x480.
        RECT client;
        GetClientRect(a.GetHWnd(), &client);
        EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
        EXPECT_EQ(w->GetMenuHeight(), CHeadlessWindowSystem::kMenuBarHeight);
        CRecorder recorder;
        a.AddMessageHandler(&recorder);
        // WM_SYSCOMMAND and WM_COMMAND sent to the menu window reach the main window's handlers,
        // each WM_SYSCOMMAND answered with 1, while WM_MOUSEMOVE does not.
        EXPECT_EQ(SendMessageA(w->GetMenuWindow(), WM_SYSCOMMAND, SC_RESTORE, 0), 1);
        EXPECT_EQ(SendMessageA(w->GetMenuWindow(), WM_SYSCOMMAND, SC_MAXIMIZE + 2, 0), 1);
        SendMessageA(w->GetMenuWindow(), WM_MOUSEMOVE, 0, 0);
        SendMessageA(w->GetMenuWindow(), WM_COMMAND, 40002, 0);
        EXPECT_EQ(recorder.seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_SYSCOMMAND, WM_COMMAND}));
        w->EnableMenuCommand(40002, false);
        EXPECT_FALSE(IsMenuItemEnabled(w->GetMenu(), 40002));
        w->EnableMenuCommand(40002, true);
        EXPECT_TRUE(IsMenuItemEnabled(w->GetMenu(), 40002));
        a.RemoveMessageHandler(&recorder);
    });
    app.Run();
}
