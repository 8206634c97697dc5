/*
 * Tests the dialog layer against the headless backend. Message boxes, the folder chooser and modal
 * dialogs take answers scripted ahead, in order, and record each request, while an unscripted box
 * is reported and gets its first button. It also tests the end-signal wake pipe. Once an end
 * signal has been taken, every box answers as its cancel without showing or using up a script. The
 * tests share one headless backend, so each clears or uses up what it scripts, and the signal
 * tests wrap their work in CCaughtEndSignals.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include "platform/dialog_box.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/end_signals.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_dialog_box.h"

namespace {

// The end signals caught for one test and given back to their earlier
// handlers afterwards, with no signal remembered.
class CCaughtEndSignals {
public:
    // The earlier handlers are saved before CatchEndSignals runs, because saving them afterwards
    // would store the new handlers and leave them installed after the test.
    CCaughtEndSignals() {
        for (int i = 0; i < 3; ++i) sigaction(kNumbers[i], nullptr, &m_Previous[i]);
        CatchEndSignals();
    }
    ~CCaughtEndSignals() {
        // The remembered signal is forgotten before the handlers go back, so a later test does not
        // start in the ended state.
        ForgetEndSignal();
        for (int i = 0; i < 3; ++i) sigaction(kNumbers[i], &m_Previous[i], nullptr);
    }

private:
    static constexpr int kNumbers[3] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction m_Previous[3] {};
};

bool IsReadable(int fd) {
    // A zero timeout makes poll only look at the descriptor without waiting, so this is true only
    // when a byte is already waiting in the pipe.
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

}  // namespace

TEST(Dialogs, HeadlessMessageBoxesTakeScriptedAnswersInOrder) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ClearMessageBoxes();
    // Scripted answers are taken first in, first out: the first box gets IDNO and the second gets
    // IDYES.
    headless->ScriptMessageBox(IDNO);
    headless->ScriptMessageBox(IDYES);
    std::string text = Utf8ToSjis("ゲームを終了しますか？");
    EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "again", "c", MB_YESNO), IDYES);
    auto boxes = headless->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The record keeps the text bytes as passed, here Shift JIS, together with the style flags.
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(boxes[1].scripted);
}

TEST(Dialogs, AnUnscriptedBoxIsReportedAndGetsItsFirstButton) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ClearMessageBoxes();
    std::string reported;
    headless->SetUnscriptedHandler([&](const std::string& what) { reported = what; });
    // With nothing scripted, MB_YESNO gets its first button, IDYES, and MB_OK gets IDOK.
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
    // This lambda replaces the one that holds a reference to the local string, so later unscripted
    // boxes fail the test instead of writing to a string that no longer exists.
    headless->SetUnscriptedHandler([](const std::string& what) { ADD_FAILURE() << what; });
    EXPECT_NE(reported.find("caption"), std::string::npos);
}

TEST(Dialogs, FolderChooserAnswersAsScripted) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ScriptFolder(std::string("Z:\\home\\u\\bonus"));
    // A scripted nullopt answers as Cancel.
    headless->ScriptFolder(std::nullopt);
    std::string path;
    EXPECT_TRUE(ChooseFolderDialog(nullptr, "title", path));
    EXPECT_EQ(path, "Z:\\home\\u\\bonus");
    EXPECT_FALSE(ChooseFolderDialog(nullptr, "title", path));
    // With nothing left scripted the chooser cancels. Every call records its title, including this
    // one, which gives three.
    EXPECT_FALSE(ChooseFolderDialog(nullptr, "unscripted cancels", path));
    EXPECT_EQ(headless->GetFolderTitles().size(), 3u);
}

TEST(Dialogs, AnEndSignalMakesItsWakePipeReadableUntilDrained) {
    CCaughtEndSignals caught;
    const int fd = GetEndSignalWakeFd();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(IsReadable(fd));
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        // raise runs the handler before it returns, so the flag and the pipe can be checked
        // straight after.
        ASSERT_EQ(raise(number), 0);
        EXPECT_TRUE(IsEndSignalled());
        EXPECT_TRUE(IsReadable(fd)) << number;
        DrainEndSignalWake();
        EXPECT_FALSE(IsReadable(fd)) << number;
        EXPECT_TRUE(IsEndSignalled());  // drained, not forgotten
        // Forgetting at the end of each pass lets the next signal start from a clear state.
        ForgetEndSignal();
        EXPECT_FALSE(IsEndSignalled());
    }
}

// Once the program is ending nobody answers: a box is not shown and answers as
// its Cancel or No, never Yes, Retry or OK-and-go-on; scripted answers stay for
// later boxes, a dialog's procedure does not run.
TEST(Dialogs, AfterAnEndSignalBoxesAnswerAsTheirCancelWithoutShowing) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ClearMessageBoxes();
    GetHeadlessDialogs().Clear();
    // This answer is scripted before the signal so the test can show that ending leaves it unused.
    headless->ScriptMessageBox(IDYES);
    CCaughtEndSignals caught;
    ASSERT_EQ(raise(SIGTERM), 0);

    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << c.type;
        // A box with only OK gets IDOK, a Yes/No box gets IDNO, and every box that has Cancel gets
        // IDCANCEL. CancelMessageBoxAnswer gives the same mapping without any box.
        EXPECT_EQ(CancelMessageBoxAnswer(c.type), c.answer) << c.type;
    }
    EXPECT_TRUE(headless->GetMessageBoxes().empty());
    // No box was recorded and the one scripted answer is still waiting.
    EXPECT_EQ(headless->GetPendingMessageBoxAnswers(), 1u);

    headless->ScriptFolder(std::string("Z:\\home\\u\\bonus"));
    std::string path = "kept";
    // The chooser refuses without touching the path and leaves the folder script in place.
    EXPECT_FALSE(ChooseFolderDialog(nullptr, "title", path));
    EXPECT_EQ(path, "kept");

    bool ran = false;
    SDialogTemplate dialog;
    dialog.caption = "caption";
    const int result = DialogBoxIndirect(nullptr, dialog, [&](CDialog& d, UINT, WPARAM, LPARAM) {
        ran = true;
        d.End(IDOK);
        return true;
    });
    // The dialog returns IDCANCEL without its procedure ever running, so End(IDOK) is never
    // reached.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(GetHeadlessDialogs().GetRecords().empty());

    // Forgotten: the boxes are asked again, with what was scripted.
    ForgetEndSignal();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
    // This call uses up the folder scripted while the program was ending.
    EXPECT_TRUE(ChooseFolderDialog(nullptr, "title", path));
    headless->ClearMessageBoxes();
}
