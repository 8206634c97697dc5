/*
 * Tests the debug log file. Output is dropped until the log is enabled, then each line is on disk
 * before Output returns. A run is framed by a timestamped header and an end-of-process footer.
 * Opening a log keeps only the ten newest earlier runs, and while the log is on each line is also
 * echoed to standard error.
 */
#include <gtest/gtest.h>


#include "tests/update/update_kit.h"
#include "update/debug_log.h"
#include "update/debug_print.h"

using trevlin::CDebugLog;

namespace {

// Builds one earlier run in the log's own format; n % 10 keeps the header's day field one digit
// wide for any n.
std::string OldRun(int n) {
    return "### --------------2020/01/0" + std::to_string(n % 10) + " 10:00:00-------------- ###\r\nline of run " +
           std::to_string(n) + "\r\n ---------end of process 2020/01/01 10:00:01--------- \r\n\r\n";
}

// Only "### " at the start of a line counts as a header, so the text inside a line is ignored.
int CountRuns(const std::string& log) {
    int runs = 0;
    for (std::size_t at = log.find("### "); at != std::string::npos; at = log.find("### ", at + 1))
        if (at == 0 || log[at - 1] == '\n') ++runs;
    return runs;
}

}  // namespace

TEST(UpdateDebugLog, ARunOfLinesBetweenHeaderAndFooter) {
    update_kit::CUpdateFolder folder;
    {
        CDebugLog log;
        EXPECT_EQ(log.GetLogPath(), folder.Engine("xdg") + "\\log.txt");
        log.Output("dropped: the log is off");
        EXPECT_FALSE(folder.Exists("xdg/log.txt"));
        log.EnableDebugLog();
        log.Output("first line");
        // On disk before the call returns.
        EXPECT_NE(folder.ReadFile("xdg/log.txt").find("first line\r\n"), std::string::npos);
        log.Output(update_kit::Sjis("二行目"));
    }
    std::string text = folder.ReadFile("xdg/log.txt");
    // "### --------------YYYY/MM/DD hh:mm:ss-------------- ###", the lines, the footer, an empty line.
    const std::string header = "### --------------", headerEnd = "-------------- ###\r\nfirst line\r\n";
    // 19 is the length of "YYYY/MM/DD hh:mm:ss"; offsets 4 and 10 are the slash after the year and
    // the space before the time.
    ASSERT_GT(text.size(), header.size() + 19 + headerEnd.size());
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_EQ(text[header.size() + 4], '/');
    EXPECT_EQ(text[header.size() + 10], ' ');
    EXPECT_EQ(text.substr(header.size() + 19, headerEnd.size()), headerEnd);
    const std::string footer = " ---------end of process ";
    std::size_t at = text.find(footer);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + footer.size() + 19), "--------- \r\n\r\n");
    EXPECT_NE(text.find(update_kit::Sjis("二行目")), std::string::npos);
}

TEST(UpdateDebugLog, TheLogKeepsTheLastTenRuns) {
    for (int existing : {9, 10, 11, 14}) {
        update_kit::CUpdateFolder folder;
        std::string old;
        for (int i = 1; i <= existing; ++i) old += OldRun(i);
        folder.WriteFile("xdg/log.txt", old);
        {
            CDebugLog log;
            log.EnableDebugLog();
            log.Output("new run");
        }
        std::string text = folder.ReadFile("xdg/log.txt");
        // Earlier runs past ten are trimmed: with 14 existing, runs 5 to 14 stay and 1 to 4 go,
        // giving 11 headers with the new run.
        int kept = std::min(existing, 10);
        EXPECT_EQ(CountRuns(text), kept + 1) << existing;
        // The oldest runs went; the newest stayed, whole.
        EXPECT_NE(text.find("line of run " + std::to_string(existing) + "\r\n"), std::string::npos) << existing;
        if (existing > 10) {
            EXPECT_EQ(text.find("line of run " + std::to_string(existing - 10) + "\r\n"), std::string::npos);
        }
        EXPECT_NE(text.find("line of run " + std::to_string(existing - kept + 1) + "\r\n"), std::string::npos);
        // Trimming leaves no backup file behind.
        EXPECT_FALSE(folder.Exists("xdg/backup_log.txt"));
    }
}

TEST(UpdateDebugLog, WithTheSwitchesOffDebugPrintWritesNothing) {
    update_kit::CUpdateFolder folder;
    trevlin::DebugPrint("nothing %d", 1);
    EXPECT_FALSE(trevlin::IsDebugLogEnabled());
    EXPECT_FALSE(folder.Exists("xdg/log.txt"));
    // With the switches off, not even the xdg folder is created.
    EXPECT_FALSE(folder.Exists("xdg"));
}

// The log's lines also go to the debugger output, which is standard error here;
// the run's header and footer stay in the file.
TEST(UpdateDebugLog, WithTheLogOnEachLineAlsoGoesToStandardError) {
    update_kit::CUpdateFolder folder;
    CDebugLog log;
    testing::internal::CaptureStderr();
    log.Output("before the log is on");
    log.EnableDebugLog();
    log.Output("first line");
    log.Output(update_kit::Sjis("二行目"));
    std::string err = testing::internal::GetCapturedStderr();
    // The line printed before enabling is absent; each echoed line ends in "\n", not CRLF, and no
    // header or footer is echoed.
    EXPECT_EQ(err, "first line\n二行目\n");
    EXPECT_NE(folder.ReadFile("xdg/log.txt").find("first line\r\n"), std::string::npos);
}
