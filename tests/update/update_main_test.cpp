#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_copy.h"
#include "platform/headless/headless_backend.h"
#include "tests/update/update_kit.h"
#include "update/debug_print.h"
#include "update/update_main.h"

using namespace update_kit;

namespace {

const std::string kAppend = Sjis("Quorvan（アペンドディスク）");
const std::string kAnime = Sjis("Quorvan（アニメ追加版）");

// The failure's first line, then what became of the installed program.
const std::string kFailedUnchanged = "実行ファイルのコピーに失敗しました\nインストールされているプログラムは元のままです。";

struct Box {
    std::string text, caption;
    UINT flags;
};

// Runs the road with one box answered; the box it showed.
Box RunOnce() {
    CHeadlessBackend* backend = GetHeadlessBackend();
    backend->ClearMessageBoxes();
    backend->ScriptMessageBox(IDOK);
    EXPECT_EQ(trevlin::RunUpdate(), 0);
    auto boxes = backend->GetMessageBoxes();
    EXPECT_EQ(boxes.size(), 1u);
    if (boxes.empty()) return {};
    return {SjisToUtf8(boxes[0].text), SjisToUtf8(boxes[0].caption), boxes[0].flags};
}

// An installed game at "install" under the given name, and the new program in
// "data" of the current folder.
void Install(CUpdateFolder& folder, const std::string& name, const std::string& folderSuffix = "") {
    folder.WriteFile("install/Quorvan.exe", "old program");
    folder.WriteFile("data/Quorvan.exe", "new program");
    chmod((folder.GetPath() + "/data/Quorvan.exe").c_str(), 0755);
    const std::string install = folder.Engine("install");
    folder.WriteFile(CUpdateFolder::kInformation,
                     File(1, {Record(name, install + folderSuffix, install + "\\Quorvan.exe")}));
}

}  // namespace

TEST(UpdateRoad, FoundTheProgramIsReplacedAndTheCompletionIsShown) {
    for (const std::string& name : {kAppend, kAnime}) {
        for (const char* suffix : {"", "\\"}) {  // a trailing backslash gives a doubled one
            CUpdateFolder folder;
            Install(folder, name, suffix);
            Box box = RunOnce();
            EXPECT_EQ(box.text, "修正が完了しました");
            EXPECT_EQ(box.caption, "確認");
            EXPECT_EQ(box.flags, MB_ICONINFORMATION);
            EXPECT_EQ(folder.ReadFile("install/Quorvan.exe"), "new program");
            struct stat st{};
            ASSERT_EQ(stat((folder.GetPath() + "/install/Quorvan.exe").c_str(), &st), 0);
            EXPECT_TRUE(st.st_mode & S_IXUSR);  // still a program
            // Nothing of the copy is left beside it.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.GetPath() + "/install"),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}

TEST(UpdateRoad, TheAppendDiscWinsOverTheAnimationEdition) {
    CUpdateFolder folder;
    folder.WriteFile("anime/Quorvan.exe", "anime");
    folder.WriteFile("append/Quorvan.exe", "append");
    folder.WriteFile("data/Quorvan.exe", "new");
    const std::string anime = folder.Engine("anime"), append = folder.Engine("append");
    folder.WriteFile(CUpdateFolder::kInformation,
                     File(2, {Record(kAnime, anime, anime + "\\Quorvan.exe"),
                              Record(kAppend, append, append + "\\Quorvan.exe")}));
    EXPECT_EQ(RunOnce().text, "修正が完了しました");
    EXPECT_EQ(folder.ReadFile("append/Quorvan.exe"), "new");
    EXPECT_EQ(folder.ReadFile("anime/Quorvan.exe"), "anime");
}

TEST(UpdateRoad, NotFound) {
    struct Case {
        const char* what;
        std::string information;  // empty: no file yet
    };
    const Case cases[] = {
        {"first run", ""},
        {"other product", File(1, {Record("Quorvan", "Z:\\x", "Z:\\")})},
        {"program removed", File(1, {Record(kAppend, "Z:\\nowhere", "Z:\\nowhere\\Quorvan.exe")})},
    };
    for (const auto& c : cases) {
        CUpdateFolder folder;
        folder.WriteFile("data/Quorvan.exe", "new");
        if (!c.information.empty()) folder.WriteFile(CUpdateFolder::kInformation, c.information);
        Box box = RunOnce();
        EXPECT_EQ(box.text, "Quorvanが見つかりません") << c.what;
        EXPECT_EQ(box.caption, "エラー");
        EXPECT_EQ(box.flags, MB_ICONERROR);
        EXPECT_TRUE(folder.Exists(CUpdateFolder::kInformation)) << c.what;
    }
}

TEST(UpdateRoad, CopyFailureLeavesTheInstalledProgramAsItWas) {
    struct Case {
        const char* what;
        void (*prepare)(CUpdateFolder&);
    };
    const Case cases[] = {
        {"no new program", [](CUpdateFolder& f) { std::filesystem::remove(f.GetPath() + "/data/Quorvan.exe"); }},
        {"read-only program", [](CUpdateFolder& f) { chmod((f.GetPath() + "/install/Quorvan.exe").c_str(), 0444); }},
        {"read-only folder and program",
         [](CUpdateFolder& f) {
             chmod((f.GetPath() + "/install/Quorvan.exe").c_str(), 0444);
             chmod((f.GetPath() + "/install").c_str(), 0555);
         }},
        {"program is a folder",
         [](CUpdateFolder& f) {
             std::filesystem::remove(f.GetPath() + "/install/Quorvan.exe");
             std::filesystem::create_directory(f.GetPath() + "/install/Quorvan.exe");
             f.WriteFile("install/Quorvan.exe/keep", "old program");
         }},
    };
    for (const auto& c : cases) {
        CUpdateFolder folder;
        Install(folder, kAppend);
        c.prepare(folder);
        Box box = RunOnce();
        EXPECT_EQ(box.text, kFailedUnchanged) << c.what;
        EXPECT_EQ(box.caption, "エラー");
        EXPECT_EQ(box.flags, MB_ICONERROR);
        std::string kept = folder.ReadFile("install/Quorvan.exe");
        if (kept.empty()) kept = folder.ReadFile("install/Quorvan.exe/keep");
        EXPECT_EQ(kept, "old program") << c.what;
        chmod((folder.GetPath() + "/install").c_str(), 0755);
    }
}

// A folder that takes no new files (an install under a folder the user cannot
// write to) with a program the user may write: the program is overwritten where
// it is, and the completion is shown.
TEST(UpdateRoad, AWritableProgramInAReadOnlyFolderIsOverwrittenInPlace) {
    CUpdateFolder folder;
    Install(folder, kAppend);
    folder.WriteFile("install/Quorvan.exe", "an older and longer program");
    chmod((folder.GetPath() + "/install/Quorvan.exe").c_str(), 0755);
    chmod((folder.GetPath() + "/install").c_str(), 0555);
    Box box = RunOnce();
    chmod((folder.GetPath() + "/install").c_str(), 0755);
    EXPECT_EQ(box.text, "修正が完了しました");
    EXPECT_EQ(box.caption, "確認");
    EXPECT_EQ(box.flags, MB_ICONINFORMATION);
    EXPECT_EQ(folder.ReadFile("install/Quorvan.exe"), "new program");
    struct stat st{};
    ASSERT_EQ(stat((folder.GetPath() + "/install/Quorvan.exe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_FALSE(folder.Exists("xdg/kept-files"));  // the old program's copy is gone again
}

// The program in a folder that takes no new files is written in place; a size
// limit stops the write part way (a player's full disk or quota). The program
// stays as it was, and the box and the debug line say so.
TEST(UpdateRoad, AWriteStoppedPartWayLeavesTheProgramAndSaysSo) {
    CUpdateFolder folder;
    Install(folder, kAppend);
    const std::string program = folder.GetPath() + "/install/Quorvan.exe";
    std::string old(20000, '\0'), fresh(60000, '\0');
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (i < old.size()) old[i] = static_cast<char>('a' + i % 23);
        fresh[i] = static_cast<char>('A' + i % 19);
    }
    folder.WriteFile("install/Quorvan.exe", old);
    folder.WriteFile("data/Quorvan.exe", fresh);
    chmod(program.c_str(), 0755);
    chmod((folder.GetPath() + "/install").c_str(), 0555);
    static std::vector<std::string> lines;
    lines.clear();
    trevlin::SetDebugPrintSink([](const char* line) { lines.push_back(SjisToUtf8(line)); });
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 16384;
    auto handler = std::signal(SIGXFSZ, SIG_IGN);  // a copy that forgot it would end the tests
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    Box box = RunOnce();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    trevlin::SetDebugPrintSink(nullptr);
    chmod((folder.GetPath() + "/install").c_str(), 0755);
    EXPECT_EQ(box.text, kFailedUnchanged);
    EXPECT_EQ(box.caption, "エラー");
    EXPECT_EQ(box.flags, MB_ICONERROR);
    EXPECT_TRUE(folder.ReadFile("install/Quorvan.exe") == old);
    struct stat st{};
    ASSERT_EQ(stat(program.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("インストールされているプログラムは元のままです"), std::string::npos) << lines[0];
}

// What the box says of the installed program: left as it was, or, when even
// putting it back failed, that it may be damaged and where the old one is kept.
TEST(UpdateRoad, TheFailureTextSaysWhatBecameOfTheProgram) {
    struct Case {
        bool unchanged;
        std::string kept;
        std::string text;
    };
    const Case cases[] = {
        {true, "", kFailedUnchanged},
        {false, "Z:\\home\\u\\.local\\share\\kept-files\\Quorvan.exe.AbC123",
         "実行ファイルのコピーに失敗しました\n"
         "インストールされているプログラムは壊れているおそれがあります。元のプログラムは次の場所に残してあります：\n"
         "Z:\\home\\u\\.local\\share\\kept-files\\Quorvan.exe.AbC123"},
    };
    for (const auto& c : cases) {
        SFileCopyReport report;
        report.m_TargetUnchanged = c.unchanged;
        report.m_KeptCopy = c.kept;
        EXPECT_EQ(SjisToUtf8(trevlin::CopyFailureText(report)), c.text);
    }
}
