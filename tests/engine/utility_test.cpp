/*
 * Checks the engine's path-string helpers. Their separator scans must step over two-byte
 * characters, so that a trail byte equal to a backslash is never taken as a separator. Most tests
 * are tables of inputs and expected outputs. The rest use a temporary folder for full paths and
 * directory trees, the headless backend's scripted folder chooser, and the rule for which data
 * names count as safe.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/utility.h"
#include "platform/headless/headless_backend.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace {
// 表 is 0x95 0x5C: its trail byte is a backslash.
const std::string kTable = "\x95\x5C";
}  // namespace

// In the kTable cases, both conversions leave the trail byte alone and change only the real
// separators after it.
TEST(Utility, SeparatorConversionsStepOverDoubleByteCharacters) {
    struct Case {
        std::string in, toBackslash, toSlash;
    };
    const Case cases[] = {
        {"a/b\\c", "a\\b\\c", "a/b/c"},
        {"x" + kTable + "/y", "x" + kTable + "\\y", "x" + kTable + "/y"},
        {kTable + "\\", kTable + "\\", kTable + "/"},
        {"\x81", "\x81", "\x81"},  // a lead byte at the end stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlashToBackslash(c.in), c.toBackslash) << c.in;
        EXPECT_EQ(BackslashToSlash(c.in), c.toSlash) << c.in;
    }
}

// ToLowerPath edits in place and skips both bytes of a double-byte character, so its trail byte
// stays upper case while the other letters are lowered.
TEST(Utility, LowerCasingSkipsDoubleByteCharacters) {
    std::string text = "BG\\A" + std::string("\x83\x41") + "Z.BMP";  // ア is 0x83 0x41 ('A')
    ToLowerPath(text);
    EXPECT_EQ(text, "bg\\a\x83\x41z.bmp");
}

// Runs of backslashes collapse to one, except for a leading pair, which stays as the network
// prefix. A backslash trail byte followed by a real backslash is not counted as a double.
TEST(Utility, RemoveDoubleBackslashKeepsAUncPrefix) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"\\\\server\\\\share", "\\\\server\\share"},
        {"a\\\\\\b", "a\\b"},
        {"C:\\\\x", "C:\\x"},
        {"a" + kTable + "\\b", "a" + kTable + "\\b"},  // the trail byte is not a separator
        {"a" + kTable + "\\\\b", "a" + kTable + "\\b"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveDoubleBackslash(c.in), c.out) << c.in;
}

// GetParentPath drops the last component and any trailing separator, and accepts forward slashes
// but returns backslashes. It fails for a bare drive or a server name alone. out starts as "stale"
// to show that it is emptied on failure too.
TEST(Utility, ParentPaths) {
    struct Case {
        std::string in;
        bool ok;
        std::string out;
    };
    const Case cases[] = {
        {"C:\\a\\b", true, "C:\\a"},
        {"C:\\a", true, "C:"},
        {"C:", false, ""},
        {"C:\\a\\b\\", true, "C:\\a"},
        {"C:/a/b", true, "C:\\a"},
        {"C:\\a" + kTable, true, "C:"},
        {"C:\\" + kTable + "\\x", true, "C:\\" + kTable},
        {"\\\\srv\\share\\x", true, "\\\\srv\\share"},
        {"\\\\srv", false, ""},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(GetParentPath(out, c.in), c.ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// An empty path stays empty, and a drive path is only cleaned of doubled and forward separators. A
// relative path is joined to the current folder, which here is the temporary one.
TEST(Utility, FullPathCleansDrivePathsAndResolvesOthers) {
    CTempFolder folder;
    EXPECT_EQ(GetFullPath(""), "");
    EXPECT_EQ(GetFullPath("C:/a//b"), "C:\\a\\b");
    EXPECT_EQ(GetFullPath("save\\cfg.sav"), HostToEnginePath(folder.GetPath()) + "\\save\\cfg.sav");
}

// The extension comes from the last dot only if that dot is in the last component ("d.x\name" has
// none). The directory is returned without its trailing separator and is empty when the path has
// no separator.
TEST(Utility, SplitNames) {
    struct Case {
        std::string path, name, ext, dir, file;
    };
    const Case cases[] = {
        {"bgm\\a.ogg", "a", "ogg", "bgm", "a.ogg"},
        {"noext", "noext", "", "", "noext"},
        {"C:\\a\\b.txt", "b", "txt", "C:\\a", "b.txt"},
        {"C:\\b.txt", "b", "txt", "C:", "b.txt"},
        {"d.x\\name", "name", "", "d.x", "name"},
        {"a.b.c", "a.b", "c", "", "a.b.c"},
        {kTable + "\\f.bmp", "f", "bmp", kTable, "f.bmp"},
        {"dir" + kTable, "dir" + kTable, "", "", "dir" + kTable},
    };
    for (const auto& c : cases) {
        std::string name, ext, dir, file;
        SplitFileName(name, ext, c.path);
        SplitDirectory(dir, file, c.path);
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(file, c.file) << c.path;
    }
}

// Each missing level is created relative to the current folder. The third call repeats the path
// with forward slashes, showing that either separator is accepted.
TEST(Utility, CreateDirectoryTreeMakesEveryLevel) {
    CTempFolder folder;
    CreateDirectoryTree("save");
    CreateDirectoryTree("save\\read\\scr");
    CreateDirectoryTree("save/read/scr");  // existing folders are no error
    struct stat st {};
    EXPECT_EQ(stat((folder.GetPath() + "/save/read/scr").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// GetStaticLock returns the same object on every call, and BrowseForFolder takes its answer from
// the folder the headless backend was scripted with.
TEST(Utility, StaticLockIsOneObjectAndBrowseUsesTheChooser) {
    EXPECT_EQ(&GetStaticLock(), &GetStaticLock());
    GetHeadlessBackend()->ScriptFolder(std::string("Z:\\bonus"));
    std::string out;
    EXPECT_TRUE(BrowseForFolder(nullptr, "title", out));
    EXPECT_EQ(out, "Z:\\bonus");
}

// A name is safe only if it is non-empty and relative, with no drive letter and no ".." component
// under either separator. Two dots inside a component, as in "x..y", are allowed.
TEST(Utility, SafeDataPathsStayBelowTheCurrentFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"scr\\a.scr", true}, {"a", true}, {"x..y\\z", true}, {"scr\\" + kTable, true},
        {"", false}, {"..", false}, {"scr\\..\\..\\x", false}, {"a/../b", false},
        {"\\abs", false}, {"/abs", false}, {"C:\\x", false}, {"C:x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeDataPath(c.name), c.safe) << c.name;
}
