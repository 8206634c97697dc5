#include "game/resource_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

TEST(ResourcePath, TurnsScriptNamesIntoDataPaths) {
    struct Case {
        const char* prefix;
        std::string name;
        const char* extension;
        std::string path;
    };
    const std::string n250(250, 'a');
    const Case cases[] = {
        {"bgm\\", "BGM01", "ogg", "bgm\\bgm01.ogg"},
        {"se\\", "se\\se_100.wav", "ogg", "se\\se_100.ogg"},      // own prefix and extension replaced
        {"voice\\", "voice/F0001", "ogg", "voice\\f0001.ogg"},    // either slash
        {"cg\\", "e_f01.12345", "bmp", "cg\\e_f01.bmp"},          // five after the dot: an extension
        {"cg\\", "e_f01.123456", "bmp", "cg\\e_f01.123456.bmp"},  // six: part of the name
        {"cg\\", "e_f01.", "bmp", "cg\\e_f01.bmp"},
        {"sc\\", "sc", "txt", "sc\\sc.txt"},  // the prefix's letters alone are a name
        {"mov\\", "op", "wmv", "mov\\op.wmv"},
        {"bg\\", "", "bmp", ""},
        // The engine's 264-byte buffers: names and paths that do not fit are
        // refused whole.
        {"bg\\", std::string(263, 'a'), "bmp", ""},
        {"bg\\", n250, "bmp", "bg\\" + n250 + ".bmp"},
        {"bg\\", std::string(264, 'a'), "bmp", ""},
        {"bg\\", std::string(1023, 'x'), "bmp", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildResourcePath(c.prefix, c.name, c.extension), c.path) << c.name;
        EXPECT_LE(BuildResourcePath(c.prefix, c.name, c.extension).size(), kResourcePathMax);
    }
}

TEST(ResourcePath, BackgroundsOutsideTheListComeFromTheEventFolder) {
    CTempFolder folder;
    // Written by hand as the game's files are: CR LF lines, a comment, blanks
    // around a path.
    folder.WriteFile("cfg/bg.txt",
                     "/ backgrounds in bg\r\nbg\\room.bmp\r\n  bg\\park.bmp  "
                     "\r\nbg\\sky.bmp , bg\\sea.bmp\r\n");
    struct Case {
        const char* name;
        const char* path;
        bool fromCg;
    };
    const Case cases[] = {
        {"room", "bg\\room.bmp", false},  {"BG\\Park.BMP", "bg\\park.bmp", false},
        {"sky", "bg\\sky.bmp", false},    {"sea", "cg\\sea.bmp", true},  // only the first field of a line counts
        {"e_f01", "cg\\e_f01.bmp", true},
    };
    for (const Case& c : cases) {
        bool fromCg = !c.fromCg;
        EXPECT_EQ(ResolveBackgroundPath(c.name, fromCg), c.path) << c.name;
        EXPECT_EQ(fromCg, c.fromCg) << c.name;
    }
    bool fromCg = true;
    EXPECT_EQ(ResolveBackgroundPath("", fromCg), "");
    EXPECT_FALSE(fromCg);
    EXPECT_FALSE(IsListedBackground(""));
}

TEST(ResourcePath, WithoutTheListEveryBackgroundIsAnEventPicture) {
    CTempFolder folder;
    bool fromCg = false;
    EXPECT_EQ(ResolveBackgroundPath("room", fromCg), "cg\\room.bmp");
    EXPECT_TRUE(fromCg);
}
