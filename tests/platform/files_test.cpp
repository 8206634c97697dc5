/*
 * Tests how engine paths reach host files. Names match in any letter case and in Shift JIS,
 * whether written with backslashes or slashes. Win32-style find, attribute, move and delete calls
 * work on those names, and folder listings are cached until the folder changes. The drive tests
 * cover giving optical mounts letters from a mount table and the headless drive script, which maps
 * a letter to a host folder. Each test works in its own CTempFolder, and the expected host paths
 * show relative engine paths resolving under it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/drives.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/headless/headless_drives.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Reads in 256-byte chunks until fread returns zero and then closes the file, so the caller must
// not close it again.
std::string ReadAll(std::FILE* file) {
    std::string bytes;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

std::vector<std::string> FindAll(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    // The first match comes from FindFirstFileA itself, which is why the loop below is do-while.
    // No match gives an empty list.
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // Names are converted to UTF-8 so they can be compared with the test's UTF-8 literals.
    do names.push_back(SjisToUtf8(data.cFileName));
    while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    return names;
}

// Moves a folder's modification time well into the past, as for data that has
// been on disk for a while.
void AgeFolder(const std::string& path) {
    // Moving the time back an hour means a later write into the folder gives it a clearly
    // different modification time.
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

}  // namespace

TEST(Files, NamesMatchInAnyLetterCaseAndInShiftJis) {
    CTempFolder folder;
    folder.WriteFile("Bg/A.bmp", "picture");
    folder.WriteFile("データ/表Ab.txt", "text");
    struct Case {
        std::string engine;  // UTF-8 here, converted below
        std::string bytes;
    };
    const Case cases[] = {
        {"Bg\\A.bmp", "picture"},
        {"BG\\a.BMP", "picture"},
        {"bg/a.bmp", "picture"},
        {"データ\\表aB.TXT", "text"},
        {"bg\\missing.bmp", ""},
    };
    for (const auto& c : cases) {
        // The case's UTF-8 path is converted to Shift JIS here, as the engine would pass it.
        std::FILE* file = OpenEngineFile(Utf8ToSjis(c.engine), "rb");
        if (c.bytes.empty()) {
            EXPECT_EQ(file, nullptr) << c.engine;
            if (file) std::fclose(file);
        } else {
            ASSERT_NE(file, nullptr) << c.engine;
            EXPECT_EQ(ReadAll(file), c.bytes) << c.engine;
        }
    }
    std::string host;
    ASSERT_TRUE(ResolveHostPath("BG\\NEW.BMP", host));
    // The existing component matches in its on-disk case, Bg, while the name that matches nothing
    // keeps the case it was given.
    EXPECT_EQ(host, folder.GetPath() + "/Bg/NEW.BMP");  // unmatched components stay as given
}

TEST(Files, AFolderNeverOpensAsAFile) {
    CTempFolder folder;
    folder.WriteFile("bg/a.bmp", "x");
    // Neither read nor update mode opens a folder, whatever its letter case.
    EXPECT_EQ(OpenEngineFile("bg", "rb"), nullptr);
    EXPECT_EQ(OpenEngineFile("BG", "r+b"), nullptr);
    EXPECT_EQ(GetFileAttributesA("Bg") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("bg\\A.BMP") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributesA("bg\\none"), INVALID_FILE_ATTRIBUTES);
    // DeleteFileA refuses a folder.
    EXPECT_FALSE(DeleteFileA("bg"));
}

TEST(Files, FindMatchesWildcardsOverCharacters) {
    CTempFolder folder;
    for (const char* name : {"a.bmp", "B.BMP", "ab.txt", "表.bmp", "noext", "sub/c.bmp"}) folder.WriteFile(name, "1234");
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.bmp", {"B.BMP", "a.bmp", "表.bmp"}},
        {"?.bmp", {"B.BMP", "a.bmp", "表.bmp"}},  // 表 is one character of two bytes
        {"??.bmp", {}},
        {"a*", {"a.bmp", "ab.txt"}},
        {"*.*", {"B.BMP", "a.bmp", "ab.txt", "noext", "sub", "表.bmp"}},
        {"*", {"B.BMP", "a.bmp", "ab.txt", "noext", "sub", "表.bmp"}},
        {"SUB\\*.BMP", {"c.bmp"}},
        {"AB.TXT", {"ab.txt"}},  // no wildcard: the one name, as on disk
        {"sub", {"sub"}},
        {"*.png", {}},
        {"none\\*", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FindAll(Utf8ToSjis(c.pattern)), c.names) << c.pattern;

    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA("ab.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The size is the four bytes of "1234" and the entry is not a folder.
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    // A second close of the same handle fails.
    EXPECT_FALSE(FindClose(search));
}

TEST(Files, CachedListingsFollowChangesToTheFolder) {
    CTempFolder folder;
    folder.WriteFile("data/A.bmp", "a");
    AgeFolder(folder.GetPath() + "/data");
    std::string host;
    ASSERT_TRUE(ResolveHostPath("data\\a.bmp", host));
    long reads = GetFolderListingReads();
    // The folder's listing is already cached, so looking up a missing name in it does not read the
    // folder again.
    ASSERT_TRUE(ResolveHostPath("data\\x.bmp", host));  // a trusted listing is reused
    EXPECT_EQ(GetFolderListingReads(), reads);
    // Adding a file changes the folder's modification time, so the next lookup reads the listing
    // again and finds X.BMP in its on-disk case.
    folder.WriteFile("data/X.BMP", "x");  // the folder changes: listed again
    ASSERT_TRUE(ResolveHostPath("data\\x.bmp", host));
    EXPECT_EQ(host, folder.GetPath() + "/data/X.BMP");
    EXPECT_GT(GetFolderListingReads(), reads);
}

TEST(Files, ReplacingMoveAndDelete) {
    CTempFolder folder;
    folder.WriteFile("save/Cfg.sav", "old");
    folder.WriteFile("save/cfg.tmp", "new");
    // Without MOVEFILE_REPLACE_EXISTING the move fails because the target exists in another case.
    EXPECT_FALSE(MoveFileExA("save\\cfg.tmp", "save\\cfg.sav", 0));
    EXPECT_TRUE(MoveFileExA("save\\cfg.tmp", "SAVE\\CFG.SAV", MOVEFILE_REPLACE_EXISTING));
    // The replaced file keeps its on-disk name Cfg.sav.
    EXPECT_EQ(folder.ReadFile("save/Cfg.sav"), "new");
    EXPECT_FALSE(folder.Exists("save/cfg.tmp"));
    EXPECT_TRUE(DeleteFileA("save\\CFG.sav"));
    EXPECT_FALSE(folder.Exists("save/Cfg.sav"));
    // Deleting a second time fails because the file is gone.
    EXPECT_FALSE(DeleteFileA("save\\cfg.sav"));
}

TEST(Files, ErrorModeIsRecordedOnly) {
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    // The second call returns what the first set and puts the earlier mode back for later tests.
    EXPECT_EQ(SetErrorMode(previous), SEM_FAILCRITICALERRORS);
}

TEST(Drives, OpticalMountsGetLettersFromD) {
    const std::string table =
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sr0 /media/cd\\040rom iso9660 ro 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "/dev/sr1 /media/dvd udf ro 0 0\n"
        "broken-line\n";
    // The \040 escape in the mount table becomes a space. ext4, tmpfs and the line without fields
    // give no drives, leaving the two optical mounts lettered in table order.
    std::vector<OpticalDrive> drives = AssignOpticalLetters(ParseMountTable(table));
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].letter, 'D');
    EXPECT_EQ(drives[0].mountPoint, "/media/cd rom");
    EXPECT_EQ(drives[1].letter, 'E');
    EXPECT_EQ(drives[1].mountPoint, "/media/dvd");
    std::vector<MountEntry> many(30, MountEntry{"/m", "iso9660"});
    // Thirty mounts are more than the 22 letters D to Y, and the last one still gets Y, never Z.
    EXPECT_EQ(AssignOpticalLetters(many).back().letter, 'Y');  // Z: is the host root
}

TEST(Drives, HeadlessDrivesAreScriptedAndCounted) {
    CTempFolder folder;
    folder.WriteFile("disc/DATA/a.txt", "on the disc");
    CHeadlessDrives* drives = GetHeadlessDrives();
    ASSERT_NE(drives, nullptr);
    drives->Reset();
    EXPECT_EQ(GetDriveTypeA("Z:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("E:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA("not a root"), DRIVE_NO_ROOT_DIR);
    drives->ScriptDrive('e', DRIVE_CDROM, folder.GetPath() + "/disc/");
    // The letter is accepted in lower case both when scripting and when querying.
    EXPECT_EQ(GetDriveTypeA("e:\\"), DRIVE_CDROM);
    EXPECT_EQ(drives->GetTypeQueries(), 3);

    // E: resolves to the scripted host folder, and data and A.TXT match DATA and a.txt in any
    // case.
    std::FILE* file = OpenEngineFile("E:\\data\\A.TXT", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "on the disc");
    EXPECT_EQ(FindAll("E:\\data\\*"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(OpenEngineFile("F:\\data\\a.txt", "rb"), nullptr);
    EXPECT_GT(drives->GetRootLookups(), 0);
    drives->Reset();
    // Reset removes the scripted drive, so the same path no longer opens.
    EXPECT_EQ(OpenEngineFile("E:\\data\\a.txt", "rb"), nullptr);
}
