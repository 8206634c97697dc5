// The platform pieces the updater stands on: files by handle with their share
// modes, the copy (whole or nothing through its folder, in place when only the
// file may be written), the hidden and read-only attributes, and the user's
// data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/file_attributes.h"
#include "platform/file_copy.h"
#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/in_place_writer.h"
#include "platform/shell_folders.h"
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
};

FileState StateOf(const std::string& host) {
    FileState state;
    struct stat st{};
    if (stat(host.c_str(), &st) != 0) return state;
    state.mode = st.st_mode & 07777;
    state.inode = st.st_ino;
    std::ifstream in(host, std::ios::binary);
    state.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return state;
}

void ExpectSameFile(const FileState& after, const FileState& before, const std::string& what) {
    EXPECT_TRUE(after.bytes == before.bytes) << what << ": " << after.bytes.size() << " bytes, were "
                                             << before.bytes.size();
    EXPECT_EQ(after.mode, before.mode) << what;
    EXPECT_EQ(after.inode, before.inode) << what;
}

// The host's file-size limit while it lives; SIGXFSZ is ignored meanwhile, as
// the copy itself does (a copy that forgot would otherwise end the tests).
class CSizeLimit {
public:
    explicit CSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        Set(bytes);
    }
    ~CSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_Handler);
    }
    void Set(rlim_t bytes) {
        rlimit limited = m_Saved;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }

private:
    rlimit m_Saved{};
    void (*m_Handler)(int) = nullptr;
};

// An installed program in a folder that takes no new files, and a new one.
struct CInstalled {
    CUpdateFolder folder;
    std::string dir = folder.GetPath() + "/install", program = dir + "/Quorvan.exe";
    FileState before;

    CInstalled(std::size_t oldSize, std::size_t newSize, mode_t folderMode = 0555) {
        folder.WriteFile("new", Pattern(newSize, 1));
        folder.WriteFile("install/Quorvan.exe", Pattern(oldSize, 2));
        chmod(program.c_str(), 0751);
        chmod(dir.c_str(), folderMode);
        before = StateOf(program);
    }
    ~CInstalled() { chmod(dir.c_str(), 0755); }
    bool NothingKept() const {
        const std::string kept = folder.GetPath() + "/xdg/kept-files";
        return !std::filesystem::exists(kept) || std::filesystem::is_empty(kept);
    }
};

}  // namespace

// A write in place that a size limit stops part way (the case of a player
// whose disk or quota runs out) fails the copy and leaves the program as it
// was: byte for byte, its length and its permission bits; nothing is kept
// behind.
TEST(UpdatePlatformFiles, AnInPlaceWriteThatStopsPartWayLeavesTheProgramAsItWas) {
    struct Case {
        const char* what;
        std::size_t oldSize, newSize;
        rlim_t limit;
    };
    const Case cases[] = {
        {"longer new program, limit inside the old one", 20000, 60000, 16384},
        {"longer new program, limit past the old one", 10, 100000, 4096},
        {"shorter new program, limit inside both", 30000, 25000, 16384},
    };
    for (const auto& c : cases) {
        CInstalled installed(c.oldSize, c.newSize);
        SFileCopyReport report;
        {
            CSizeLimit limit(c.limit);
            report = CopyFileReporting("new", "install\\Quorvan.exe", FALSE);
        }
        DWORD error = GetLastError();
        EXPECT_FALSE(report.m_Copied) << c.what;
        EXPECT_EQ(error, ERROR_WRITE_FAULT) << c.what;
        EXPECT_TRUE(report.m_TargetUnchanged) << c.what;
        EXPECT_EQ(report.m_KeptCopy, "") << c.what;
        ExpectSameFile(StateOf(installed.program), installed.before, c.what);
        EXPECT_EQ(CountEntries(installed.dir), 1u) << c.what;
        EXPECT_TRUE(installed.NothingKept()) << c.what;
    }
}

// The size limit's signal would end the updater in the middle of the write; the
// copy lets the write fail instead (here in a child that leaves the signal as
// the host sets it).
TEST(UpdatePlatformFiles, ASizeLimitDoesNotEndTheCopyingProcess) {
    for (mode_t folderMode : {0555, 0755}) {  // in place, and through a temporary file
        CInstalled installed(20000, 60000, folderMode);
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
            << folderMode;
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
// fails leaves the kept copy, the old program whole, outside the folder.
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
        CInstalled installed(c.oldSize, c.newSize);
        std::string kept;
        {
            CInPlaceWriter writer;
            ASSERT_EQ(writer.Begin(installed.program), ERROR_SUCCESS) << c.what;
            kept = writer.KeptCopy();
            EXPECT_EQ(kept.rfind(installed.folder.GetPath() + "/xdg/kept-files/Quorvan.exe.", 0), 0u) << kept;
            ExpectSameFile(StateOf(kept), {installed.before.bytes, installed.before.mode, StateOf(kept).inode}, c.what);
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
            EXPECT_EQ(keptState.mode, installed.before.mode) << c.what;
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
