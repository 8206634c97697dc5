#include <gtest/gtest.h>

#include "tests/update/update_kit.h"
#include "tools/update/folder_utility.h"
#include "tools/update/path_utility.h"

using namespace trevlin;

TEST(UpdatePaths, StringFunctionsStepOverDoubleByteCharacters) {
    const std::string so = "\x83\x5C";  // a character whose second byte is a backslash
    struct Case {
        const char* what;
        std::string got, expected;
    };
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
    EXPECT_FALSE(IsAbsolutePath("C"));
    EXPECT_TRUE(IsAbsolutePath("C:"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server"));
    EXPECT_FALSE(IsAbsolutePath("a\\" + so));
    std::string folder, file, name, extension;
    SplitDirectory("C:/a\\\\b/c.tar.gz", folder, file);
    EXPECT_EQ(folder, "C:\\a\\b");
    EXPECT_EQ(file, "c.tar.gz");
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
    const std::string tree = folder.Engine("tree");
    CFileList files;
    files.Collect(tree, "*.txt", false);
    ASSERT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(files.Get(0), tree + "\\a.txt");
    files.Collect(tree, "*.txt", true);  // descends into matching folders only
    ASSERT_EQ(files.GetCount(), 2u);
    EXPECT_EQ(files.Get(1), tree + "\\sub.txt\\c.txt");
    EXPECT_EQ(files.Get(9), "");
    CFolderList folders;
    folders.Collect(tree);
    ASSERT_EQ(folders.GetCount(), 2u);
    EXPECT_EQ(folders.Get(0), "other");
    EXPECT_TRUE(CreateFolderChain(tree + "\\x\\y\\z"));
    EXPECT_TRUE(folder.Exists("tree/x/y/z"));
    EXPECT_TRUE(CreateFolder(tree + "\\x"));  // exists already
    EXPECT_FALSE(CreateFolder(""));
    EXPECT_TRUE(RemoveFolder(tree + "\\x\\y\\z"));
    EXPECT_FALSE(RemoveFolder(tree + "\\x"));  // not empty
    EXPECT_EQ(GetCurrentFolder(), folder.Engine());
    EXPECT_TRUE(SetCurrentFolder(tree));
    EXPECT_EQ(GetCurrentFolder(), tree);
    EXPECT_FALSE(SetCurrentFolder(tree + "\\missing"));
    EXPECT_EQ(GetModuleFolder() + GetModulePath().substr(GetModuleFolder().size()), GetModulePath());
    EXPECT_EQ(GetUserDataFolder(), folder.Engine("xdg") + "\\");
    EXPECT_EQ(GetTempFolder().back(), '\\');
}
