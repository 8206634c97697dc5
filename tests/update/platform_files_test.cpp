// The platform pieces the updater stands on: files by handle with their share
// modes, the copy (whole or nothing through its folder, in place when only the
// file may be written), the hidden and read-only attributes, and the user's
// data folder.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/file_attributes.h"
#include "platform/file_copy.h"
#include "platform/file_handles.h"
#include "platform/files.h"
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

// A write that stops part way (here the host's file-size limit) fails the copy;
// it does not report the half-written program as replaced.
TEST(UpdatePlatformFiles, AnInPlaceWriteThatStopsPartWayFails) {
    CUpdateFolder folder;
    folder.WriteFile("new", std::string(100000, 'n'));
    folder.WriteFile("install/Quorvan.exe", std::string(10, 'o'));
    const std::string dir = folder.GetPath() + "/install";
    chmod(dir.c_str(), 0555);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    BOOL copied = CopyFileA("new", "install\\Quorvan.exe", FALSE);
    DWORD error = GetLastError();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    chmod(dir.c_str(), 0755);
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, ERROR_WRITE_FAULT);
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
