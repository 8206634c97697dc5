#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_copy.h"
#include "platform/headless/headless_backend.h"
#include "tests/update/in_place_kit.h"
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

namespace {

// Bytes that differ from place to place.
std::string Pattern(std::size_t size, char first, int period) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + static_cast<int>(i % period));
    return bytes;
}

// An installed program of oldSize bytes with these bits, in a folder that takes
// no new files, and a new program of newSize bytes.
void InstallInReadOnlyFolder(CUpdateFolder& folder, std::size_t oldSize, std::size_t newSize, mode_t programMode) {
    Install(folder, kAppend);
    folder.WriteFile("install/Quorvan.exe", Pattern(oldSize, 'a', 23));
    folder.WriteFile("data/Quorvan.exe", Pattern(newSize, 'A', 19));
    chmod((folder.GetPath() + "/install/Quorvan.exe").c_str(), programMode);
    chmod((folder.GetPath() + "/data/Quorvan.exe").c_str(), 0755);
    chmod((folder.GetPath() + "/install").c_str(), 0555);
}

bool NothingKept(const CUpdateFolder& folder) {
    return !folder.Exists("xdg/kept-files") || std::filesystem::is_empty(folder.GetPath() + "/xdg/kept-files");
}

std::vector<std::string>& DebugLines() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

// The program in a folder that takes no new files is written in place, and the
// write fails: a size limit refuses the new length (a player's full disk or
// quota), or a write stops part way after the reservation (as where the file
// system reserves nothing). The program is put back as it was, and the box and
// the debug line say so. An old program too long to keep under the limit
// fails the copy before a byte of it changes.
TEST(UpdateRoad, AWriteStoppedPartWayLeavesTheProgramAndSaysSo) {
    struct Case {
        const char* what;
        std::size_t oldSize, newSize;
        rlim_t limit;  // 0: none
        off_t failFrom;
        bool putBack;  // the write in place was reached and put back
    };
    const Case cases[] = {
        {"old program kept, the new length refused", 8000, 60000, 16384, CStepWatch::kNever, true},
        {"a write stopped after 64 KiB", 20000, 140000, 0, 65536, true},
        {"old program too long to keep", 20000, 60000, 16384, CStepWatch::kNever, false},
    };
    for (const auto& c : cases) {
        CUpdateFolder folder;
        InstallInReadOnlyFolder(folder, c.oldSize, c.newSize, 0775);
        const std::string program = folder.GetPath() + "/install/Quorvan.exe";
        const std::string old = folder.ReadFile("install/Quorvan.exe");
        DebugLines().clear();
        trevlin::SetDebugPrintSink([](const char* line) { DebugLines().push_back(SjisToUtf8(line)); });
        Box box;
        std::vector<off_t> steps;
        std::string faults;
        {
            CStepWatch watch(old, c.failFrom);
            CSizeLimit limit(c.limit ? c.limit : rlim_t{1} << 30);
            box = RunOnce();
            steps = watch.Steps();
            faults = watch.Faults();
        }
        trevlin::SetDebugPrintSink(nullptr);
        chmod((folder.GetPath() + "/install").c_str(), 0755);
        EXPECT_EQ(!steps.empty(), c.putBack) << c.what;
        EXPECT_EQ(faults, "") << c.what;
        EXPECT_EQ(box.text, kFailedUnchanged) << c.what;
        EXPECT_EQ(box.caption, "エラー");
        EXPECT_EQ(box.flags, MB_ICONERROR);
        EXPECT_TRUE(folder.ReadFile("install/Quorvan.exe") == old) << c.what;
        struct stat st{};
        ASSERT_EQ(stat(program.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0775u) << c.what;
        EXPECT_TRUE(NothingKept(folder)) << c.what;
        ASSERT_EQ(DebugLines().size(), 1u) << c.what;
        EXPECT_NE(DebugLines()[0].find("インストールされているプログラムは元のままです"), std::string::npos)
            << DebugLines()[0];
    }
}

// A shared install: the program belongs to another user (root here) and anyone
// may write it, in a folder that takes no new files; the player runs the
// updater as themselves, and the write fails. The program is put back without
// its owner's right to set its bits, the box says it is unchanged, and no copy
// is left behind.
TEST(UpdateRoad, OnASharedInstallAFailedUpdateLeavesTheProgramAndSaysSo) {
    if (std::string why = WhyNoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        rlim_t limit;  // 0: none
        off_t failFrom;
        std::size_t newSize;
    };
    const Case cases[] = {
        {"the new length refused by a size limit", 16384, CStepWatch::kNever, 60000},
        {"a write stopped after 64 KiB", 0, 65536, 140000},
    };
    for (const auto& c : cases) {
        CUpdateFolder folder;
        InstallInReadOnlyFolder(folder, 8000, c.newSize, 0666);
        ASSERT_EQ(chmod(folder.GetPath().c_str(), 0755), 0);
        ASSERT_EQ(chmod((folder.GetPath() + "/install").c_str(), 0755), 0);  // root's, closed to the player
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.GetPath() + "/xdg"))
            ASSERT_EQ(chown(entry.path().c_str(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(chown((folder.GetPath() + "/xdg").c_str(), kOtherUser, kOtherGroup), 0);
        if (std::string why = WhyNoOtherUser({folder.GetPath() + "/install"}, {folder.GetPath() + "/xdg"});
            !why.empty())
            GTEST_SKIP() << why;
        const std::string program = folder.GetPath() + "/install/Quorvan.exe";
        const std::string old = folder.ReadFile("install/Quorvan.exe");
        const std::string said = RunAsOtherUser([&]() -> std::string {
            CStepWatch watch(old, c.failFrom);
            CSizeLimit limit(c.limit ? c.limit : rlim_t{1} << 30);
            CHeadlessBackend* backend = GetHeadlessBackend();
            backend->ClearMessageBoxes();
            backend->ScriptMessageBox(IDOK);
            trevlin::RunUpdate();
            std::string wrong;
            auto boxes = backend->GetMessageBoxes();
            if (boxes.size() != 1)
                wrong += std::to_string(boxes.size()) + " boxes; ";
            else if (SjisToUtf8(boxes[0].text) != kFailedUnchanged)
                wrong += "box: " + SjisToUtf8(boxes[0].text) + "; ";
            if (watch.Steps().empty()) wrong += "the write in place was never reached; ";
            return wrong + watch.Faults();
        });
        EXPECT_EQ(said, "") << c.what;
        EXPECT_TRUE(folder.ReadFile("install/Quorvan.exe") == old) << c.what;
        struct stat st{};
        ASSERT_EQ(stat(program.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u) << c.what;
        EXPECT_EQ(st.st_uid, 0u) << c.what;
        EXPECT_TRUE(NothingKept(folder)) << c.what;
    }
}

// When even putting the program back fails, the box names the old program's
// kept copy as the user's system does, to put it back from.
TEST(UpdateRoad, WhenThePutBackFailsTheBoxNamesTheKeptCopyByItsHostPath) {
    CUpdateFolder folder;
    InstallInReadOnlyFolder(folder, 20000, 140000, 0775);
    const std::string old = folder.ReadFile("install/Quorvan.exe");
    Box box;
    std::string kept;
    {
        CSizeLimit limit(rlim_t{1} << 30);
        // The put-back's writes stop at 4 KiB.
        CStepWatch watch(old, 65536, [&] { limit.Set(4096); });
        box = RunOnce();
        kept = watch.Kept();
    }
    chmod((folder.GetPath() + "/install").c_str(), 0755);
    const std::string keptPrefix = folder.GetPath() + "/xdg/kept-files/Quorvan.exe.";
    ASSERT_EQ(kept.rfind(keptPrefix, 0), 0u) << kept;
    EXPECT_EQ(box.text, "実行ファイルのコピーに失敗しました\n"
                        "インストールされているプログラムは壊れているおそれがあります。"
                        "元のプログラムは次の場所に残してあります：\n" +
                            kept);
    EXPECT_EQ(box.caption, "エラー");
    EXPECT_EQ(box.flags, MB_ICONERROR);
    EXPECT_TRUE(folder.ReadFile(kept.substr(folder.GetPath().size() + 1)) == old);
    struct stat st{};
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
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
        {false, "/home/u/.local/share/kept-files/Quorvan.exe.AbC123",
         "実行ファイルのコピーに失敗しました\n"
         "インストールされているプログラムは壊れているおそれがあります。元のプログラムは次の場所に残してあります：\n"
         "/home/u/.local/share/kept-files/Quorvan.exe.AbC123"},
    };
    for (const auto& c : cases) {
        SFileCopyReport report;
        report.m_TargetUnchanged = c.unchanged;
        report.m_KeptCopy = c.kept;
        EXPECT_EQ(SjisToUtf8(trevlin::CopyFailureText(report)), c.text);
    }
}
