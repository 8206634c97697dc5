/*
 * Checks the mapping between host paths and Shift-JIS engine paths on the Z: drive, and how
 * GetFullPathName resolves engine paths against the current folder. A host path that is relative
 * or has no Shift-JIS form maps to an empty string, and only Z: engine paths map back to the host.
 */
#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

TEST(Paths, HostAndEngineFormsMapBothWays) {
    EXPECT_EQ(HostToEnginePath("/home/u/game/bg/a.bmp"), "Z:\\home\\u\\game\\bg\\a.bmp");
    EXPECT_EQ(HostToEnginePath("/"), "Z:\\");
    EXPECT_EQ(HostToEnginePath("relative"), "");
    EXPECT_EQ(HostToEnginePath("/a/😀"), "");  // no Shift-JIS form
    std::string host;
    ASSERT_TRUE(EngineToHostPath("Z:\\home\\u\\a.bmp", host));
    EXPECT_EQ(host, "/home/u/a.bmp");
    EXPECT_FALSE(EngineToHostPath("C:\\windows", host));
    ASSERT_TRUE(EngineToHostPath(Utf8ToSjis("Z:\\データ\\表.txt"), host));
    EXPECT_EQ(host, "/データ/表.txt");
}

TEST(Paths, FullPathResolvesAgainstTheCurrentFolder) {
    CTempFolder folder;
    std::string cwd = HostToEnginePath(folder.GetPath());
    ASSERT_EQ(GetCurrentDirectoryPath(), cwd);
    std::string table = Utf8ToSjis("表");  // trail byte 0x5C
    struct Case {
        std::string name, expected;
    };
    // The two '表' cases show the name is handled as one component: '..' after it removes it whole,
    // and at the end it is kept intact.
    const Case cases[] = {
        {"save\\cfg.sav", cwd + "\\save\\cfg.sav"},
        {"save/read/x", cwd + "\\save\\read\\x"},
        {".\\a\\..\\b", cwd + "\\b"},
        {"a\\\\b\\", cwd + "\\a\\b\\"},
        {"\\etc\\x", "Z:\\etc\\x"},
        {"C:\\a\\..\\..\\b", "C:\\b"},
        {"C:a", "C:\\a"},
        {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
        {"Z:\\" + table + "\\..\\c", "Z:\\c"},
        {"Z:\\d\\" + table, "Z:\\d\\" + table},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFullPathName(c.name), c.expected) << c.name;
    EXPECT_EQ(GetFullPathName(""), "");
}

TEST(Paths, FullPathMayExceedMaxPathAndReportsTheNeededSize) {
    std::string longName = "Z:\\" + std::string(300, 'a');
    // 'Z:\' is 3 bytes plus 300 letters, and the result is not cut to any fixed limit.
    EXPECT_EQ(GetFullPathName(longName).size(), 303u);
    char small[16];
    // A buffer that is too small gets back the size needed: 303 characters plus the terminator.
    EXPECT_EQ(GetFullPathNameA(longName.c_str(), sizeof(small), small, nullptr), 304u);
    char big[400];
    char* file = nullptr;
    // When the path fits, the length without the terminator is returned, and file points at the
    // last component inside big.
    EXPECT_EQ(GetFullPathNameA("Z:\\x\\name.txt", sizeof(big), big, &file), 13u);
    EXPECT_STREQ(file, "name.txt");
}
