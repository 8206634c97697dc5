// The platform pieces the updater stands on: files by handle with their share
// modes, the copy (whole or nothing through its folder, in place when only the
// file may be written, put back when that fails, also on a shared install), the
// hidden and read-only attributes, and the user's data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/file_copy.h"
#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/in_place_writer.h"
#include "platform/shell_folders.h"
#include "tests/update/in_place_kit.h"
#include "tests/update/update_kit.h"

using namespace update_kit;

TEST(UpdatePlatformFiles, ShareModesBindEveryOtherOpener) {
    CUpdateFolder folder;
    folder.WriteFile("f", "x");
    struct Case {
        DWORD access, share;
        DWORD secondAccess, secondShare;
        bool secondOpens;
    };
    const Case cases[] = {
        {GENERIC_READ | GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ | GENERIC_WRITE, 0, false},
        {GENERIC_READ | GENERIC_WRITE, 0, 0, FILE_SHARE_READ, true},  // a query opens anyway
    };
    for (const auto& c : cases) {
        HANDLE first = CreateFileA("f", c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = CreateFileA("f", c.secondAccess, c.secondShare, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens) << c.access << " " << c.secondAccess;
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        else
            CloseHandle(second);
        CloseHandle(first);
    }
    // A refused CREATE_ALWAYS does not empty the holder's file.
    HANDLE holder = CreateFileA("f", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(CreateFileA("f", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    CloseHandle(holder);
    EXPECT_EQ(folder.ReadFile("f"), "x");
    EXPECT_EQ(CreateFileA("f", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(CreateFileA(".", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    chmod((folder.GetPath() + "/f").c_str(), 0444);
    EXPECT_EQ(CreateFileA("f", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(UpdatePlatformFiles, CopyReplacesWholeOrNotAtAll) {
    CUpdateFolder folder;
    folder.WriteFile("src", "new");
    folder.WriteFile("dst", "old");
    chmod((folder.GetPath() + "/src").c_str(), 0750);
    EXPECT_FALSE(CopyFileA("src", "dst", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_FALSE(CopyFileA("dst", "dst", FALSE));
    EXPECT_FALSE(CopyFileA("missing", "dst", FALSE));
    EXPECT_FALSE(CopyFileA("src", "nowhere\\dst", FALSE));
    EXPECT_EQ(folder.ReadFile("dst"), "old");
    ASSERT_TRUE(CopyFileA("src", "dst", FALSE));
    EXPECT_EQ(folder.ReadFile("dst"), "new");
    struct stat st{};
    ASSERT_EQ(stat((folder.GetPath() + "/dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    ASSERT_TRUE(CopyFileA("src", "DST2", TRUE));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.GetPath()), std::filesystem::directory_iterator()),
              3);  // src, dst and DST2: no temporary file is left behind
}

namespace {

ino_t Inode(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::size_t CountEntries(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

}  // namespace

// Read-only is the missing owner write bit, which the copy honours for root too,
// so these cases hold whoever runs them.
TEST(UpdatePlatformFiles, CopyOverAProgramInAFolderThatTakesNoNewFiles) {
    struct Case {
        const char* what;
        mode_t folderMode, targetMode;
        bool targetExists;
        bool copies;
        bool inPlace;  // the target keeps its inode and its own permission bits
        DWORD error;
    };
    const Case cases[] = {
        {"writable folder: renamed over", 0755, 0644, true, true, false, ERROR_SUCCESS},
        {"read-only folder, writable file: in place", 0555, 0644, true, true, true, ERROR_SUCCESS},
        {"read-only folder, read-only file", 0555, 0444, true, false, false, ERROR_ACCESS_DENIED},
        {"writable folder, read-only file", 0755, 0444, true, false, false, ERROR_ACCESS_DENIED},
        {"read-only folder, no file", 0555, 0644, false, false, false, ERROR_ACCESS_DENIED},
    };
    // The old program is longer than the new one: in place, the file is cut to the new length.
    const std::string oldProgram(5000, 'o'), newProgram = std::string(70000, 'n') + "end";
    for (const auto& c : cases) {
        CUpdateFolder folder;
        folder.WriteFile("new", newProgram);
        chmod((folder.GetPath() + "/new").c_str(), 0750);
        const std::string dir = folder.GetPath() + "/install", target = dir + "/Quorvan.exe";
        std::filesystem::create_directory(dir);
        if (c.targetExists) {
            folder.WriteFile("install/Quorvan.exe", oldProgram);
            chmod(target.c_str(), c.targetMode);
        }
        ino_t before = Inode(target);
        chmod(dir.c_str(), c.folderMode);
        SetLastError(0);
        EXPECT_EQ(CopyFileA("new", "install\\Quorvan.exe", FALSE) != FALSE, c.copies) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        chmod(dir.c_str(), 0755);
        if (c.targetExists) {
            EXPECT_EQ(folder.ReadFile("install/Quorvan.exe"), c.copies ? newProgram : oldProgram) << c.what;
            struct stat st{};
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_ino == before, !c.copies || c.inPlace) << c.what;
            EXPECT_EQ(st.st_mode & 0777, c.copies && !c.inPlace ? 0750u : c.targetMode) << c.what;
        } else {
            EXPECT_FALSE(folder.Exists("install/Quorvan.exe")) << c.what;
        }
        EXPECT_EQ(CountEntries(dir), c.targetExists ? 1u : 0u) << c.what;  // no temporary file is left
    }
}

namespace {

// Bytes that differ from place to place, so that a piece written at the wrong
// offset shows.
std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

struct FileState {
    std::string bytes;
    mode_t mode = 0;
    ino_t inode = 0;
    uid_t owner = 0;
};

FileState StateOf(const std::string& host) {
    FileState state;
    struct stat st{};
    if (stat(host.c_str(), &st) != 0) return state;
    state.mode = st.st_mode & 07777;
    state.inode = st.st_ino;
    state.owner = st.st_uid;
    state.bytes = ReadHostFile(host);
    return state;
}

void ExpectSameFile(const FileState& after, const FileState& before, const std::string& what) {
    EXPECT_TRUE(after.bytes == before.bytes) << what << ": " << after.bytes.size() << " bytes, were "
                                             << before.bytes.size();
    EXPECT_EQ(after.mode, before.mode) << what;
    EXPECT_EQ(after.inode, before.inode) << what;
    EXPECT_EQ(after.owner, before.owner) << what;
}

// An installed program in a folder that takes no new files, and a new one.
struct CInstalled {
    CUpdateFolder folder;
    std::string dir = folder.GetPath() + "/install", program = dir + "/Quorvan.exe";
    FileState before;

    CInstalled(std::size_t oldSize, std::size_t newSize, mode_t folderMode = 0555, mode_t programMode = 0751) {
        folder.WriteFile("new", Pattern(newSize, 1));
        folder.WriteFile("install/Quorvan.exe", Pattern(oldSize, 2));
        chmod(program.c_str(), programMode);
        chmod(dir.c_str(), folderMode);
        before = StateOf(program);
    }
    ~CInstalled() { chmod(dir.c_str(), 0755); }
    bool NothingKept() const {
        const std::string kept = folder.GetPath() + "/xdg/kept-files";
        return !std::filesystem::exists(kept) || std::filesystem::is_empty(kept);
    }
};

// A program writable by its group, as on a shared install: a kept copy that
// took the program's bits would be writable by other users.
constexpr mode_t kGroupWritable = 0775;

// A copy that failed as a write fault and left the program as it was, with
// nothing beside it and nothing kept.
void ExpectFailedAndLeftAsItWas(const CInstalled& installed, const SFileCopyReport& report, DWORD error,
                                const char* what) {
    EXPECT_FALSE(report.m_Copied) << what;
    EXPECT_EQ(error, ERROR_WRITE_FAULT) << what;
    EXPECT_TRUE(report.m_TargetUnchanged) << what;
    EXPECT_EQ(report.m_KeptCopy, "") << what;
    ExpectSameFile(StateOf(installed.program), installed.before, what);
    EXPECT_EQ(CountEntries(installed.dir), 1u) << what;
    EXPECT_TRUE(installed.NothingKept()) << what;
}

}  // namespace

// A size limit (a player's full disk or quota) fails a copy in place and leaves
// the program as it was: byte for byte, its length and its permission bits;
// nothing is kept behind. Where the old program is small enough to be kept
// under the limit, the reservation of the new length is what fails, and the
// old program is put back; where it is not, the copy fails before a byte of the
// program changes.
TEST(UpdatePlatformFiles, ASizeLimitFailsACopyInPlaceAndLeavesTheProgramAsItWas) {
    struct Case {
        const char* what;
        std::size_t oldSize, newSize;
        rlim_t limit;
        bool putBack;  // kept, reservation refused, put back
    };
    const Case cases[] = {
        {"old program kept, the new length refused", 8000, 60000, 16384, true},
        {"tiny old program kept, limit past it", 10, 100000, 4096, true},
        {"old program too long to keep, longer new program", 20000, 60000, 16384, false},
        {"old program too long to keep, shorter new program", 30000, 25000, 16384, false},
    };
    for (const auto& c : cases) {
        CInstalled installed(c.oldSize, c.newSize, 0555, kGroupWritable);
        SFileCopyReport report;
        DWORD error = 0;
        std::vector<off_t> steps;
        std::string faults;
        {
            CStepWatch watch(installed.before.bytes);
            CSizeLimit limit(c.limit);
            report = CopyFileReporting("new", "install\\Quorvan.exe", FALSE);
            error = GetLastError();
            steps = watch.Steps();
            faults = watch.Faults();
        }
        EXPECT_EQ(steps, c.putBack ? std::vector<off_t>{-1} : std::vector<off_t>{}) << c.what;
        EXPECT_EQ(faults, "") << c.what;
        ExpectFailedAndLeftAsItWas(installed, report, error, c.what);
    }
}

// Where the file system reserves nothing, a full disk stops the write part way.
// The copy puts back the old bytes where the write reached and the old length
// where the reservation or the write changed it.
TEST(UpdatePlatformFiles, AWriteThatFailsAfterTheReservationIsPutBack) {
    struct Case {
        const char* what;
        std::size_t oldSize, newSize;
        off_t failFrom;
    };
    const Case cases[] = {
        {"longer new program, stopped after 64 KiB", 20000, 140000, 65536},
        {"shorter new program, stopped after 64 KiB", 100000, 90000, 65536},
        {"stopped at the first write, the reservation having lengthened it", 20000, 60000, 0},
    };
    for (const auto& c : cases) {
        CInstalled installed(c.oldSize, c.newSize, 0555, kGroupWritable);
        SFileCopyReport report;
        DWORD error = 0;
        std::string atFailure, faults;
        bool failed = false;
        {
            CStepWatch watch(installed.before.bytes, c.failFrom,
                             [&] { atFailure = ReadHostFile(installed.program); });
            report = CopyFileReporting("new", "install\\Quorvan.exe", FALSE);
            error = GetLastError();
            failed = watch.Failed();
            faults = watch.Faults();
        }
        ASSERT_TRUE(failed) << c.what;
        EXPECT_TRUE(atFailure != installed.before.bytes) << c.what << ": the put-back had nothing to mend";
        EXPECT_EQ(faults, "") << c.what;
        ExpectFailedAndLeftAsItWas(installed, report, error, c.what);
    }
}

// When even the put-back fails, the old program stays in its kept copy, for its
// owner alone, and the report names it by its host path, as the user's own
// tools take it.
TEST(UpdatePlatformFiles, APutBackThatFailsLeavesTheKeptCopyNamedByItsHostPath) {
    CInstalled installed(20000, 140000, 0555, kGroupWritable);
    SFileCopyReport report;
    std::string kept, faults;
    {
        CSizeLimit limit(rlim_t{1} << 30);
        // The put-back's writes stop at 4 KiB.
        CStepWatch watch(installed.before.bytes, 65536, [&] { limit.Set(4096); });
        report = CopyFileReporting("new", "install\\Quorvan.exe", FALSE);
        kept = watch.Kept();
        faults = watch.Faults();
    }
    EXPECT_EQ(faults, "");
    EXPECT_FALSE(report.m_Copied);
    EXPECT_FALSE(report.m_TargetUnchanged);
    EXPECT_EQ(kept.rfind(installed.folder.GetPath() + "/xdg/kept-files/Quorvan.exe.", 0), 0u) << kept;
    EXPECT_EQ(report.m_KeptCopy, Utf8ToSjis(kept));
    FileState keptState = StateOf(kept);
    EXPECT_TRUE(keptState.bytes == installed.before.bytes);
    EXPECT_EQ(keptState.mode, 0600u);
}

// A shared install: the program belongs to another user (root here) and anyone
// may write it, in a folder that takes no new files; the player runs the copy
// as themselves. A failed write is put back without setting the program's bits
// (which only its owner may do) and nothing is kept behind, whether the old
// program was kept in the player's data folder or, without one, in /var/tmp.
TEST(UpdatePlatformFiles, OnASharedInstallAPlayerWhoIsNotTheOwnerPutsTheProgramBack) {
    if (std::string why = WhyNoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        bool dataFolder;
        rlim_t limit;  // 0: none
        off_t failFrom;
        std::size_t newSize;
    };
    const Case cases[] = {
        {"data folder, the new length refused by a size limit", true, 16384, CStepWatch::kNever, 60000},
        {"data folder, a write stopped after 64 KiB", true, 0, 65536, 140000},
        {"no data folder (/var/tmp), the new length refused", false, 16384, CStepWatch::kNever, 60000},
        {"no data folder (/var/tmp), a write stopped after 64 KiB", false, 0, 65536, 140000},
    };
    for (const auto& c : cases) {
        CUpdateFolder folder;
        ASSERT_EQ(chmod(folder.GetPath().c_str(), 0755), 0);
        // A name of this folder's own, so that a copy left in /var/tmp is told apart.
        const std::string name = "Quorvan-" + folder.GetPath().substr(folder.GetPath().rfind('-') + 1) + ".exe";
        const std::string dir = folder.GetPath() + "/install", program = dir + "/" + name;
        folder.WriteFile("new", Pattern(c.newSize, 1));
        folder.WriteFile("install/" + name, Pattern(8000, 2));
        chmod((folder.GetPath() + "/new").c_str(), 0644);
        chmod(program.c_str(), 0666);
        chmod(dir.c_str(), 0755);
        if (c.dataFolder) {
            std::filesystem::create_directory(folder.GetPath() + "/xdg");
            ASSERT_EQ(chown((folder.GetPath() + "/xdg").c_str(), kOtherUser, kOtherGroup), 0);
        }
        const std::vector<std::string> kept =
            c.dataFolder ? std::vector<std::string>{folder.GetPath() + "/xdg"} : std::vector<std::string>{"/var/tmp"};
        if (std::string why = WhyNoOtherUser({dir}, kept); !why.empty()) GTEST_SKIP() << why;
        const FileState before = StateOf(program);
        const std::string said = RunAsOtherUser([&]() -> std::string {
            if (!c.dataFolder) {
                unsetenv("XDG_DATA_HOME");
                unsetenv("HOME");
            }
            CStepWatch watch(before.bytes, c.failFrom);
            CSizeLimit limit(c.limit ? c.limit : rlim_t{1} << 30);
            SFileCopyReport report = CopyFileReporting("new", ("install\\" + name).c_str(), FALSE);
            DWORD error = GetLastError();
            std::string wrong;
            if (report.m_Copied) wrong += "copied; ";
            if (error != ERROR_WRITE_FAULT) wrong += "error " + std::to_string(error) + "; ";
            if (!report.m_TargetUnchanged)
                wrong += "reported damaged, kept at " + SjisToUtf8(report.m_KeptCopy) + "; ";
            if (watch.Steps().empty()) wrong += "the write in place was never reached; ";
            const std::string place = c.dataFolder ? folder.GetPath() + "/xdg/kept-files/" : "/var/tmp/";
            if (watch.Kept().rfind(place + name + ".", 0) != 0) wrong += "kept at " + watch.Kept() + "; ";
            return wrong + watch.Faults();
        });
        EXPECT_EQ(said, "") << c.what;
        ExpectSameFile(StateOf(program), before, c.what);
        EXPECT_EQ(CountEntries(dir), 1u) << c.what;
        const std::string keptFolder = folder.GetPath() + "/xdg/kept-files";
        EXPECT_TRUE(!std::filesystem::exists(keptFolder) || std::filesystem::is_empty(keptFolder)) << c.what;
        for (const auto& entry : std::filesystem::directory_iterator("/var/tmp")) {
            EXPECT_NE(entry.path().filename().string().rfind(name + ".", 0), 0u) << c.what << ": " << entry.path();
            if (entry.path().filename().string().rfind(name + ".", 0) == 0) std::filesystem::remove(entry.path());
        }
    }
}

// The size limit's signal would end the updater in the middle of the write; the
// copy lets the write fail instead (here in a child that leaves the signal as
// the host sets it): while the old program is kept, at the reservation, and
// through a temporary file.
TEST(UpdatePlatformFiles, ASizeLimitDoesNotEndTheCopyingProcess) {
    struct Case {
        mode_t folderMode;
        std::size_t oldSize;
    };
    for (const Case& c : {Case{0555, 20000}, Case{0555, 8000}, Case{0755, 20000}}) {
        CInstalled installed(c.oldSize, 60000, c.folderMode);
        EXPECT_EXIT(
            {
                std::signal(SIGXFSZ, SIG_DFL);
                rlimit limited{};
                getrlimit(RLIMIT_FSIZE, &limited);
                limited.rlim_cur = 16384;
                setrlimit(RLIMIT_FSIZE, &limited);
                std::_Exit(CopyFileA("new", "install\\Quorvan.exe", FALSE) ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "")
            << c.folderMode << " " << c.oldSize;
        ExpectSameFile(StateOf(installed.program), installed.before, "after the child");
        EXPECT_EQ(CountEntries(installed.dir), 1u);
    }
}

// A temporary file that cannot be made or written in a folder that takes new
// files (no space, quota, too many open files) fails the copy: the program is
// never written in place instead.
TEST(UpdatePlatformFiles, ATemporaryFileThatFailsNeverFallsBackToWritingInPlace) {
    {
        CInstalled installed(20000, 60000, 0755);
        {
            CSizeLimit limit(16384);
            EXPECT_FALSE(CopyFileA("new", "install\\Quorvan.exe", FALSE));
        }
        EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
        ExpectSameFile(StateOf(installed.program), installed.before, "size limit");
        EXPECT_EQ(CountEntries(installed.dir), 1u);  // the temporary file is gone
    }
    {
        // Room for the source's descriptor, none for the temporary file's.
        CInstalled installed(20000, 60000, 0755);
        int lowest = dup(0);
        ASSERT_GE(lowest, 0);
        close(lowest);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = static_cast<rlim_t>(lowest) + 1;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
        BOOL copied = CopyFileA("new", "install\\Quorvan.exe", FALSE);
        DWORD error = GetLastError();
        setrlimit(RLIMIT_NOFILE, &saved);
        EXPECT_FALSE(copied);
        EXPECT_EQ(error, ERROR_WRITE_FAULT);
        ExpectSameFile(StateOf(installed.program), installed.before, "open files");
        EXPECT_EQ(CountEntries(installed.dir), 1u);
        EXPECT_TRUE(installed.NothingKept());
    }
}

// The writer itself, step by step, where no reservation is made (a file system
// without them): a write stopped part way is put back, and a restore that also
// fails leaves the kept copy, the old program whole and for its owner alone,
// outside the folder.
TEST(UpdatePlatformFiles, TheInPlaceWriterPutsBackOrKeepsTheOldProgram) {
    struct Case {
        const char* what;
        std::size_t oldSize, newSize;
        rlim_t restoreLimit;  // 0: none
        bool restored;
    };
    const Case cases[] = {
        {"longer new program", 20000, 60000, 0, true},
        {"shorter new program", 30000, 25000, 0, true},
        {"the restore stopped too", 20000, 60000, 4096, false},
    };
    for (const auto& c : cases) {
        CInstalled installed(c.oldSize, c.newSize, 0555, kGroupWritable);
        std::string kept;
        {
            CInPlaceWriter writer;
            ASSERT_EQ(writer.Begin(installed.program), ERROR_SUCCESS) << c.what;
            kept = writer.KeptCopy();
            EXPECT_EQ(kept.rfind(installed.folder.GetPath() + "/xdg/kept-files/Quorvan.exe.", 0), 0u) << kept;
            FileState keptState = StateOf(kept);
            EXPECT_TRUE(keptState.bytes == installed.before.bytes) << c.what;
            EXPECT_EQ(keptState.mode, 0600u) << c.what;
            int source = open((installed.folder.GetPath() + "/new").c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(source, 0);
            CSizeLimit limit(16384);
            EXPECT_FALSE(writer.Write(source)) << c.what;
            close(source);
            EXPECT_TRUE(StateOf(installed.program).bytes != installed.before.bytes) << c.what;  // the write reached it
            if (c.restoreLimit) limit.Set(c.restoreLimit);
            EXPECT_EQ(writer.Restore(), c.restored) << c.what;
        }
        if (c.restored) {
            ExpectSameFile(StateOf(installed.program), installed.before, c.what);
            EXPECT_FALSE(std::filesystem::exists(kept)) << c.what;
            EXPECT_TRUE(installed.NothingKept()) << c.what;
        } else {
            FileState keptState = StateOf(kept);
            EXPECT_TRUE(keptState.bytes == installed.before.bytes) << c.what;
            EXPECT_EQ(keptState.mode, 0600u) << c.what;
        }
        EXPECT_EQ(CountEntries(installed.dir), 1u) << c.what;
    }
}

TEST(UpdatePlatformFiles, HiddenAndReadOnlyAttributes) {
    CUpdateFolder folder;
    folder.WriteFile("a", "a");
    folder.WriteFile("b", "b");
    folder.WriteFile(".dot", "d");
    EXPECT_EQ(GetFileAttributesA("a") & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_TRUE(GetFileAttributesA(".dot") & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(SetFileAttributesA("a", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA("b", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(folder.ReadFile(".hidden"), "a\nb\n");
    EXPECT_EQ(GetFileAttributesA("b") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetFileAttributesA("a", FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(SetFileAttributesA("b", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(folder.ReadFile(".hidden"), "b\n");
    EXPECT_EQ(GetFileAttributesA("b") & FILE_ATTRIBUTE_READONLY, 0u);
    ASSERT_TRUE(SetFileAttributesA("b", 0));
    EXPECT_FALSE(folder.Exists(".hidden"));
    EXPECT_FALSE(SetFileAttributesA("missing", FILE_ATTRIBUTE_HIDDEN));
    // A deleted file leaves the list, and the emptied list goes.
    ASSERT_TRUE(SetFileAttributesA("a", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(folder.Exists(".hidden"));
    ASSERT_TRUE(DeleteFileA("a"));
    EXPECT_FALSE(folder.Exists(".hidden"));
}

TEST(UpdatePlatformFiles, TheDataFolderFollowsXdg) {
    CUpdateFolder folder;
    EXPECT_EQ(GetShellFolder(CSIDL_APPDATA), folder.Engine("xdg"));
    EXPECT_FALSE(folder.Exists("xdg"));
    char path[MAX_PATH];
    ASSERT_TRUE(GetShellFolderPath(nullptr, path, CSIDL_APPDATA, TRUE));
    EXPECT_TRUE(folder.Exists("xdg"));
    EXPECT_EQ(GetShellFolder(0x05), "");  // others are not offered
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", folder.GetPath().c_str(), 1);
    EXPECT_EQ(GetShellFolder(CSIDL_APPDATA), folder.Engine(".local/share"));
    unsetenv("HOME");
    EXPECT_EQ(GetShellFolder(CSIDL_APPDATA), "");
    if (home) setenv("HOME", savedHome.c_str(), 1);
}
