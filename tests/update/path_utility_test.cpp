/*
 * Checks the updater's string and path helpers against byte strings containing a double-byte
 * character whose trail byte equals a backslash, which must never be read as a separator. It then
 * checks file and folder listing, folder creation and removal, and the current, module and user
 * folders in a test folder from update_kit. It ends with number parsing, formatting, local time
 * and rectangle tests.
 */
#include <gtest/gtest.h>

#include "tests/update/update_kit.h"
#include "update/folder_utility.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/system_utility.h"

using namespace trevlin;

TEST(UpdatePaths, StringFunctionsStepOverDoubleByteCharacters) {
    const std::string so = "\x83\x5C";  // a character whose second byte is a backslash
    struct Case {
        const char* what;
        std::string got, expected;
    };
    // Each row pairs a call's result with its expected value, and a failure names the row.
    const Case cases[] = {
        {"network path keeps its two", CollapseBackslashes("\\\\server\\\\share"), "\\\\server\\share"},
        {"runs shortened", CollapseBackslashes("C:\\a\\\\\\b"), "C:\\a\\b"},
        {"trail byte untouched", CollapseBackslashes("C:\\" + so + "\\x"), "C:\\" + so + "\\x"},
        {"slashes", SlashToBackslash("a/b/" + so), "a\\b\\" + so},
        {"backslashes", BackslashToSlash("a\\" + so), "a/" + so},
        {"parent", GetParentFolder("C:\\a\\b\\c.txt"), "C:\\a\\b"},
        {"parent of a folder with its backslash", GetParentFolder("C:\\a\\b\\"), "C:\\a"},
        {"parent of a drive", GetParentFolder("C:"), "C:"},
        {"parent over a trail byte", GetParentFolder("C:\\" + so), "C:"},
        {"lower", ToLowerPath("ABC" + so), "abc" + so},
        {"upper", ToUpperPath("abc"), "ABC"},
        {"spaces", RemoveSpaces("a b c"), "abc"},
        {"tabs", RemoveTabs("a\tb"), "ab"},
        {"cr", RemoveCR("a\r\nb"), "a\nb"},
        {"crlf", RemoveCRLF("a\r\nb\n"), "ab"},
        {"to crlf", ToCrLf("a\nb\r\nc\r"), "a\r\nb\r\nc"},
        {"drive root", GetDriveRoot("C:\\a\\b"), "C:\\"},
        {"drive root of a network path", GetDriveRoot("\\\\s\\x"), ""},
        {"drive root of a relative path", GetDriveRoot("a\\b"), ""},
        {"relative", GetRelativePath("C:\\Game\\data\\x.dat", "c:\\game"), "data\\x.dat"},
        {"relative to a base with its backslash", GetRelativePath("C:\\Game\\x", "C:\\Game\\"), "x"},
        {"not below", GetRelativePath("C:\\Other\\x", "C:\\Game"), ""},
        {"empty base", GetRelativePath("C:\\x", ""), ""},
        {"resolve up twice", ResolvePath("C:\\a\\b\\c", "..\\..\\x.txt"), "C:\\a\\x.txt"},
        {"resolve here", ResolvePath("C:\\a", ".\\b\\c"), "C:\\a\\b\\c"},
        {"resolve absolute", ResolvePath("C:\\a", "D:\\x"), "D:\\x"},
        {"resolve nothing", ResolvePath("C:\\a", ""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    // A drive letter counts as absolute only with its colon.
    EXPECT_FALSE(IsAbsolutePath("C"));
    EXPECT_TRUE(IsAbsolutePath("C:"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server"));
    EXPECT_FALSE(IsAbsolutePath("a\\" + so));
    std::string folder, file, name, extension;
    // Mixed and doubled separators are normalised before the split at the last separator.
    SplitDirectory("C:/a\\\\b/c.tar.gz", folder, file);
    EXPECT_EQ(folder, "C:\\a\\b");
    EXPECT_EQ(file, "c.tar.gz");
    // Splits at the last dot, so only "gz" counts as the extension.
    SplitFileName("C:\\a\\c.tar.gz", name, extension);
    EXPECT_EQ(name, "c.tar");
    EXPECT_EQ(extension, "gz");
    SplitFileName("readme", name, extension);
    EXPECT_EQ(name, "readme");
    EXPECT_EQ(extension, "");
}

TEST(UpdatePaths, FoldersAndListings) {
    update_kit::CUpdateFolder folder;
    folder.WriteFile("tree/a.txt", "");
    folder.WriteFile("tree/b.bin", "");
    folder.WriteFile("tree/sub.txt/c.txt", "");
    folder.WriteFile("tree/other/d.txt", "");
    // The tree as the functions under test spell it: the expected results below join it to names
    // with backslashes.
    const std::string tree = folder.Engine("tree");
    CFileList files;
    // Without recursion only a.txt matches, because sub.txt is a folder.
    files.Collect(tree, "*.txt", false);
    ASSERT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(files.Get(0), tree + "\\a.txt");
    // sub.txt matches the pattern and is entered; other does not and is skipped.
    files.Collect(tree, "*.txt", true);  // descends into matching folders only
    ASSERT_EQ(files.GetCount(), 2u);
    EXPECT_EQ(files.Get(1), tree + "\\sub.txt\\c.txt");
    // An index past the end returns an empty string.
    EXPECT_EQ(files.Get(9), "");
    // One step at a time: the first call starts the search, later ones go on.
    CFindFile finder;
    WIN32_FIND_DATAA data;
    ASSERT_TRUE(FindFirstOrNext(finder, data, true, tree + "\\", "*.bin"));  // the doubled separator collapses
    EXPECT_STREQ(data.cFileName, "b.bin");
    // A false first flag continues the earlier search, which has no second .bin file.
    EXPECT_FALSE(FindFirstOrNext(finder, data, false, tree, "*.bin"));
    EXPECT_FALSE(FindFirstOrNext(finder, data, true, tree, "*.none"));
    CFolderList folders;
    folders.Collect(tree);
    // Counts the two folders, other and sub.txt; the test expects other first.
    ASSERT_EQ(folders.GetCount(), 2u);
    EXPECT_EQ(folders.Get(0), "other");
    EXPECT_TRUE(CreateFolderChain(tree + "\\x\\y\\z"));
    EXPECT_TRUE(folder.Exists("tree/x/y/z"));
    EXPECT_TRUE(CreateFolder(tree + "\\x"));  // exists already
    EXPECT_FALSE(CreateFolder(""));
    EXPECT_TRUE(RemoveFolder(tree + "\\x\\y\\z"));
    // c.txt's sibling folder y still exists under x, so the removal fails.
    EXPECT_FALSE(RemoveFolder(tree + "\\x"));  // not empty
    // The current folder is expected to start at the test folder's own path.
    EXPECT_EQ(GetCurrentFolder(), folder.Engine());
    EXPECT_TRUE(SetCurrentFolder(tree));
    EXPECT_EQ(GetCurrentFolder(), tree);
    EXPECT_FALSE(SetCurrentFolder(tree + "\\missing"));
    // The module folder must be a prefix of the module path.
    EXPECT_EQ(GetModuleFolder() + GetModulePath().substr(GetModuleFolder().size()), GetModulePath());
    EXPECT_EQ(GetUserDataFolder(), folder.Engine("xdg") + "\\");
    EXPECT_EQ(GetTempFolder().back(), '\\');
    EXPECT_EQ(GetWindowsFolder(), "Z:\\etc");
}

TEST(UpdatePaths, NumbersDatesAndRectangles) {
    EXPECT_EQ(IntToString(-42), "-42");
    // FloatToString always writes six decimals.
    EXPECT_EQ(FloatToString(1.5), "1.500000");
    // ParseInt reads the leading number and ignores the rest; text with no number gives 0.
    EXPECT_EQ(ParseInt("17 apples"), 17);
    EXPECT_EQ(ParseInt(""), 0);
    EXPECT_DOUBLE_EQ(ParseFloat("2.25"), 2.25);
    EXPECT_EQ(ParseFloat("x"), 0);
    // FormatString drops one trailing newline, so "\n\n" keeps one.
    EXPECT_EQ(FormatString("%s\n", "line"), "line");
    EXPECT_EQ(FormatString("%s\n\n", "two"), "two\n");
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    ASSERT_TRUE(GetLocalDateTime(year, month, day, hour, minute, second));
    EXPECT_GE(year, 2000);
    EXPECT_TRUE(month >= 1 && month <= 12);
    const RECT r{10, 20, 30, 40};
    // Rectangles are half-open: left and top are inside, and right and bottom are outside.
    EXPECT_TRUE(PointInRect(r, POINT{10, 20}));
    EXPECT_FALSE(PointInRect(r, POINT{30, 20}));
    EXPECT_FALSE(PointInRect(r, POINT{10, 40}));
    EXPECT_TRUE(RectsIntersect(r, RECT{29, 39, 50, 50}));
    // Rectangles that only touch along an edge do not intersect.
    EXPECT_FALSE(RectsIntersect(r, RECT{30, 20, 50, 50}));
    EXPECT_FALSE(RectsIntersect(r, RECT{15, 25, 15, 30}));  // empty
}
