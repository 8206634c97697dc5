/*
 * Checks the helpers that turn scene names into resource paths and read numbers out of definition
 * text, the scene list read from cfg/sclist.txt, and the choice between the scr and scr_anm copies
 * of a scene script. Each test writes its input files into a CTempFolder before it builds the
 * object under test. The order matters because CScriptList reads its file when it is constructed.
 * Most cases sit in tables run in a loop, and each failure is tagged with the name that was given.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/adv_script.h"
#include "engine/scene_script.h"
#include "game/resource_path.h"
#include "game/script_list.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/script_writer.h"
#include "tools/datagen/text_writer.h"

namespace {

// The file is written in the byte form that BuildDefinitionText makes from UTF-8, not as raw text,
// so the list reader sees that encoded form.
void WriteText(const CTempFolder& folder, const std::string& relative, const std::string& utf8) {
    Bytes text = BuildDefinitionText(utf8);
    folder.WriteFile(relative, std::string(text.begin(), text.end()));
}

// A script of count commands of code 0.
std::string ScriptOf(int count) {
    RawScriptFile file;
    for (int i = 0; i < count; ++i) {
        RawScriptRecord r;
        // Each record but the last links to i + 2, and the last links to -1. For count 3 the links
        // are 2, 3 and -1, a chain that ends.
        r.link[0] = i + 1 < count ? i + 2 : -1;
        file.records.push_back(r);
    }
    return file.ToBytes();
}

}  // namespace

TEST(ResourcePath, BuildsLowerCasePathsWithTheirExtension) {
    struct Case {
        const char* prefix;
        const char* name;
        const char* extension;
        const char* path;
    };
    // The prefix replaces any folder in the name, whatever its case or slash. The extension may be
    // given with or without its dot. An empty name gives an empty path, not a bare prefix.
    const Case cases[] = {
        {"bg\\", "ev01", "bmp", "bg\\ev01.bmp"},
        {"bg\\", "BG\\ev01.BMP", "bmp", "bg\\ev01.bmp"},
        {"bg\\", "bg/ev01", "bmp", "bg\\ev01.bmp"},
        {"sc\\", "a.longtail", "txt", "sc\\a.longtail.txt"},  // six after the dot: kept
        {"sc\\", "a.b.c", "txt", "sc\\a.txt"},  // the first short tail ends the name
        {"scr\\se\\", "Touch", ".txt", "scr\\se\\touch.txt"},
        {"cg\\", "", "bmp", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildResourcePath(c.prefix, c.name, c.extension), c.path) << c.name;
}

TEST(ResourcePath, ReadsDefinitionNumbers) {
    // Leading digits are read with their sign and the rest is ignored. Text with no number and the
    // empty string both give 0, and a value past the int range is held at INT32_MAX.
    EXPECT_EQ(ParseDefinitionNumber("42"), 42);
    EXPECT_EQ(ParseDefinitionNumber("-7x"), -7);
    EXPECT_EQ(ParseDefinitionNumber("none"), 0);
    EXPECT_EQ(ParseDefinitionNumber(""), 0);
    EXPECT_EQ(ParseDefinitionNumber("99999999999"), INT32_MAX);
}

TEST(ScriptList, GroupsTheNamesOfEachBlock) {
    CTempFolder folder;
    // A block opens with #sc, two names and its number, lists further names one per line and
    // closes with ##. Here the header's two "none" entries leave slots 0 and 1 unused, and the
    // lines fill slots 2, 3 and 4, with the "none" line leaving slot 3 unused.
    WriteText(folder, "cfg/sclist.txt",
              "/ scene list\n"
              "#sc,none,none,7\n"
              "sc\\t_f01.bmp\n"
              "none\n"
              "sc\\t_f02.txt\n"
              "##\n"
              "#sc,sc\\a.bmp,sc\\b.bmp,8\n"
              "sc\\c.bmp\n"
              "##\n"
              "#sc,sc\\open.bmp,,9\n"  // never closed: not kept
              "sc\\d.bmp\n");
    CScriptList list;
    ASSERT_EQ(list.GetRecords().size(), 2u);
    const SceneListRecord& first = list.GetRecords().front();
    EXPECT_EQ(first.number, 7);
    EXPECT_FALSE(first.used[0]);
    EXPECT_FALSE(first.used[1]);
    EXPECT_TRUE(first.used[2]);
    EXPECT_EQ(first.names[2], "sc\\t_f01.bmp");
    EXPECT_FALSE(first.used[3]);
    EXPECT_EQ(first.names[4], "sc\\t_f02.txt");

    struct Case {
        const char* name;
        bool found;
        int slot, number;
    };
    // Find ignores case and accepts a name with or without its folder and extension. A miss gives
    // slot -1 and number 0.
    const Case cases[] = {
        {"T_F01", true, 2, 7}, {"t_f02", true, 4, 7}, {"sc\\b", true, 1, 8},
        {"c.bmp", true, 2, 8}, {"d", false, -1, 0},    {"", false, -1, 0},
    };
    for (const Case& c : cases) {
        SceneListMatch match;
        EXPECT_EQ(list.Find(c.name, match), c.found) << c.name;
        EXPECT_EQ(match.slot, c.slot) << c.name;
        EXPECT_EQ(match.number, c.number) << c.name;
    }
}

TEST(ScriptList, LongBlocksAndAMissingFileAreSafe) {
    CTempFolder folder;
    {
        // The list is built while the folder holds no list file, so it is empty and finds nothing.
        CScriptList empty;
        SceneListMatch match;
        EXPECT_FALSE(empty.Find("a", match));
    }
    std::string text = "#sc,sc\\n0.bmp,sc\\n1.bmp,3\n";
    // This block holds twenty names, n0 to n19. The search below shows that only slots 0 to 13 are
    // kept.
    for (int i = 2; i < 20; ++i) text += "sc\\n" + std::to_string(i) + ".bmp\n";
    text += "##\nstray\n##\n";  // a closing line with no block open keeps nothing
    // Names that do not fit a slot of 48 bytes are left out.
    text += "#sc," + std::string(47, 'x') + "," + std::string(48, 'y') + ",4\n##\n";
    WriteText(folder, "cfg/sclist.txt", text);
    CScriptList list;
    ASSERT_EQ(list.GetRecords().size(), 2u);
    SceneListMatch match;
    // n13 sits in the last kept slot, and n14 fell past the end.
    EXPECT_TRUE(list.Find("n13", match));
    EXPECT_EQ(match.slot, 13);
    EXPECT_FALSE(list.Find("n14", match));
    const SceneListRecord& longNames = list.GetRecords().back();
    // The 47-character name fits its 48-byte slot. The 48-character one does not, so slot 1 stays
    // unused.
    EXPECT_TRUE(longNames.used[0]);
    EXPECT_FALSE(longNames.used[1]);
}

// Level 0 reads scr. Levels 1 and 2 read the scr_anm copy when one exists and fall back to scr
// otherwise, as day_002 shows. The command counts, 1 and 3, tell the two files apart.
TEST(SceneScript, TheAnimationCopyIsUsedOnlyWithTheAddOnAndWhenPresent) {
    CTempFolder folder;
    folder.WriteFile("scr/day_001", ScriptOf(1));
    folder.WriteFile("scr/day_002", ScriptOf(1));
    folder.WriteFile("scr_anm/day_001", ScriptOf(3));

    struct Case {
        const char* name;
        int level;
        const char* path;
        int commands;
    };
    const Case cases[] = {
        {"scr\\day_001", 0, "scr\\day_001", 1},
        {"scr\\day_001", 2, "scr_anm\\day_001", 3},
        {"scr\\day_001", 1, "scr_anm\\day_001", 3},
        {"scr\\day_002", 2, "scr\\day_002", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseSceneScriptFile(c.name, c.level), c.path);
        CAdvScript script;
        EXPECT_TRUE(LoadSceneScriptFile(script, c.name, c.level));
        EXPECT_EQ(script.GetCount(), c.commands) << c.name << " " << c.level;
    }

    CAdvScript script;
    ASSERT_TRUE(LoadSceneScriptFile(script, "scr\\day_001", 0));
    // A failed load empties a script that held a command, and stepping the empty script still
    // returns true.
    EXPECT_FALSE(LoadSceneScriptFile(script, "scr\\missing", 2));
    EXPECT_EQ(script.GetCount(), 0);
    int position = 0;
    EXPECT_TRUE(script.Step(position));
}
