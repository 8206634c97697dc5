/*
 * Tests the bonus export. ReadBonusSets turns a definition text into sets of id, odds and files,
 * CBonusSet decides wins and valid ids, the name helpers refuse unsafe paths, and GetDesktopPath
 * finds the desktop from the environment. The CBonusExporter tests load sets from cfg/omake.txt,
 * let Grant or TryGrant draw for the unowned sets in file order, and check two things: the marks
 * left in global variables or the save state, and the files copied into the export folder.
 * PointSettingsAtOut must run before a grant, and JoinAll before copied files are read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/random.h"
#include "engine/text_reader.h"
#include "game/parts/bonus_exporter.h"
#include "game/system_settings.h"
#include "platform/desktop_folder.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "tests/support/game_runner.h"
#include "tools/datagen/archive_writer.h"

namespace {

// Runs ReadBonusSets over an in-memory text. Each returned set is owned by its unique_ptr.
std::vector<std::unique_ptr<CBonusSet>> Parse(const std::string& text) {
    CTextReader reader;
    reader.Assign(text.data(), text.size());
    return ReadBonusSets(reader);
}

// Reads a host file whole, in binary mode, so copied bytes can be compared exactly.
std::string ReadHost(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A runner with the system-voice data installed and the export folder set to
// "out" inside the game folder.
void WriteVoiceProbe(CGameRunner& runner) {
    // One file in this folder is enough for TryGrant to treat the voice data as present, as the
    // test below shows.
    runner.Folder().WriteFile("data/システムボイス/sys_i/sys_i_003.wav", "RIFF");
}

// The export lands in a fixed subfolder inside the chosen folder, not in the chosen folder itself.
std::filesystem::path ExportFolder(CGameRunner& runner) {
    return std::filesystem::path(runner.Folder().GetPath()) / "out" / "Zelvoおまけデータ";
}

// Turns the export switch on and points the folder at "out", converted to the engine's path form.
// The setting has to accept that folder.
void PointSettingsAtOut(CGameRunner& runner) {
    ASSERT_NE(GetSystemSettings(), nullptr);
    GetSystemSettings()->SetBonusExport(true);
    ASSERT_TRUE(GetSystemSettings()->SetFolder(HostToEnginePath(runner.Folder().GetPath() + "/out")));
}

}  // namespace

// Blank lines and lines starting with / are skipped, and fields split on spaces or commas. "#set"
// opens a block of file lines that ends at "##". A set with no lines still counts. "oops" as an id
// reads as 0 while the odds -2 are kept, giving four sets in all.
TEST(BonusSets, TheDefinitionFileGivesSingleFilesAndSetBlocksInOrder) {
    const auto sets = Parse(
        "/ comment\n"
        "3000 4 pic\\a.bmp\n"
        "\n"
        "3001,0,#set\n"
        "x.bin\n"
        "sub\\y.bin\n"
        "##\n"
        "3002 7 #set\n"
        "##\n"
        "oops -2 z.bin\n");
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0]->m_Id, 3000);
    EXPECT_EQ(sets[0]->m_Odds, 4);
    EXPECT_EQ(sets[0]->m_Files, std::vector<std::string>{"pic\\a.bmp"});
    EXPECT_EQ(sets[1]->m_Files, (std::vector<std::string>{"x.bin", "sub\\y.bin"}));
    EXPECT_TRUE(sets[2]->m_Files.empty());
    EXPECT_EQ(sets[3]->m_Id, 0);
    EXPECT_EQ(sets[3]->m_Odds, -2);
}

// The table fits this rule: a draw wins when draw modulo (odds + 1) equals odds. For odds 3, draw
// 7 wins (7 % 4 = 3) and draw 4 loses (4 % 4 = 0). Odds 0 wins any draw, and negative odds never
// win. For INT32_MAX the divisor is 2^31, beyond int32, yet the cases still hold.
TEST(BonusSets, OddsDecideTheWinningDrawsWithoutOverflow) {
    struct Case {
        std::int32_t odds;
        std::uint32_t draw;
        bool wins;
    } const cases[] = {
        {0, 0, true},          {0, 12345, true},         {3, 3, true},          {3, 7, true},
        {3, 4, false},         {-1, 0, false},           {-1, UINT32_MAX, false}, {INT32_MIN, 5, false},
        {INT32_MAX, INT32_MAX, true}, {INT32_MAX, 0, false}, {INT32_MAX, UINT32_MAX, true},
    };
    for (const Case& c : cases) {
        CBonusSet set;
        set.m_Odds = c.odds;
        EXPECT_EQ(set.Wins(c.draw), c.wins) << c.odds << " " << c.draw;
    }
    CBonusSet set;
    // The ids -1, 6000 and 123456 are refused, and 5999 is accepted.
    for (std::int32_t id : {-1, 6000, 123456}) {
        set.m_Id = id;
        EXPECT_FALSE(set.HasValidId()) << id;
    }
    set.m_Id = 5999;
    EXPECT_TRUE(set.HasValidId());
}

// 260 characters pass and 261 fail. Also refused: an empty name, a leading backslash, a drive
// letter with or without a backslash, and ".." components.
TEST(BonusSets, UnsafeNamesAreRefusedAndSeparatorsCollapse) {
    EXPECT_TRUE(IsBonusFileNameSafe("pic\\a.bmp"));
    EXPECT_TRUE(IsBonusFileNameSafe(std::string(260, 'a')));
    for (const std::string& bad : std::vector<std::string>{"", "\\a.bmp", "C:\\a.bmp", "c:a.bmp", "..\\a.bmp", "pic\\..\\..\\a.bmp",
                                  std::string(261, 'a')})
        EXPECT_FALSE(IsBonusFileNameSafe(bad)) << bad;
    // Runs of backslashes shrink to one, except a leading run, which keeps two: three leading
    // backslashes become two.
    EXPECT_EQ(CollapseBackslashes("C:\\\\a\\\\\\b"), "C:\\a\\b");
    EXPECT_EQ(CollapseBackslashes("\\\\\\server\\\\x"), "\\\\server\\x");
    // A trail byte 0x5C ("ソ" is 83 5C) is no separator.
    const std::string so = Utf8ToSjis("ソ");
    EXPECT_EQ(CollapseBackslashes("a\\" + so + "\\b"), "a\\" + so + "\\b");
}

// Lookup order under test. An XDG_DESKTOP_DIR variable comes first, with its trailing slash
// removed. Next is the entry in user-dirs.dirs under XDG_CONFIG_HOME, with $HOME expanded, then
// $HOME/Desktop. Without HOME the result is empty. The old values are saved first and restored at
// the end, because the environment is shared by the whole test process.
TEST(BonusSets, TheDesktopComesFromXdgElseHome) {
    const char* oldHome = std::getenv("HOME");
    const std::string home = oldHome ? oldHome : "";
    const char* oldXdg = std::getenv("XDG_DESKTOP_DIR");
    const std::string xdg = oldXdg ? oldXdg : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string config = oldConfig ? oldConfig : "";
    CTempFolder folder;
    folder.WriteFile("cfg/user-dirs.dirs", "# x\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DESKTOP_DIR");
    setenv("XDG_CONFIG_HOME", (folder.GetPath() + "/cfg").c_str(), 1);
    EXPECT_EQ(GetDesktopPath(), "/home/player/Schreibtisch");
    // A config folder that does not exist falls back to HOME's Desktop.
    setenv("XDG_CONFIG_HOME", (folder.GetPath() + "/none").c_str(), 1);
    EXPECT_EQ(GetDesktopPath(), "/home/player/Desktop");
    setenv("XDG_DESKTOP_DIR", "/srv/desk/", 1);
    EXPECT_EQ(GetDesktopPath(), "/srv/desk");
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("HOME");
    EXPECT_EQ(GetDesktopPath(), "");
    if (oldHome) setenv("HOME", home.c_str(), 1);
    if (oldXdg) setenv("XDG_DESKTOP_DIR", xdg.c_str(), 1);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// Sets by index: 0 is id 3000, 1 is 3001, 2 is 7000, 3 is the 3002 block and 4 is 3003. With 3000
// already owned, the first grant draws for sets 0, 1 and 3, wins set 3, and marks globals 3002 and
// 1100 + 3. Only the plain file and the archive member are copied; the missing file and the ".."
// path leave nothing behind.
TEST(BonusExporter, AGrantCopiesTheWinningSetAndMarksIt) {
    CGameRunner runner;
    WriteVoiceProbe(runner);
    const std::string plain(3000, 'p');
    std::string packed;
    // 2500 bytes of a repeating pattern, stored in data/pak.dat as the archive member inner.bin.
    // The set names it as pak\inner.bin.
    for (int i = 0; i < 2500; ++i) packed += static_cast<char>(i * 7);
    runner.Folder().WriteFile("data/sub/deep/plain.bin", plain);
    CArchiveWriter archive;
    archive.AddMember("inner.bin", Bytes(packed.begin(), packed.end()));
    const Bytes built = archive.Build();
    runner.Folder().WriteFile("data/pak.dat", std::string(built.begin(), built.end()));
    runner.Folder().WriteFile("cfg/omake.txt",
                              "3000 0 taken.bin\n"       // already obtained: a draw, no grant
                              "3001 -1 never.bin\n"      // odds below 0: a draw, never granted
                              "7000 0 badid.bin\n"       // no such global: skipped, no draw
                              "3002 0 #set\n"
                              "sub\\deep\\plain.bin\n"
                              "pak\\inner.bin\n"
                              "missing.bin\n"
                              "..\\escape.bin\n"
                              "##\n"
                              "3003 0 later.bin\n");
    runner.Run([&](CGameRunner& r) {
        PointSettingsAtOut(r);
        CBonusExporter& exporter = *r.Game().GetBonusExporter();
        exporter.LoadSets();
        ASSERT_EQ(exporter.GetSets().size(), 5u);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        globals.Set(3000, 1);
        CRandom random, reference;
        random.Seed(77);
        reference.Seed(77);
        ASSERT_TRUE(exporter.Grant(CBonusExporter::kFromMainMenu, random));
        // A twin generator advanced by three draws gives the same next value, which shows Grant
        // drew exactly three times. The 7000 set is skipped without a draw, and the search stops
        // at the winner.
        for (int i = 0; i < 3; ++i) reference.Next();  // sets 0, 1 and 3
        EXPECT_EQ(random.Next(), reference.Next());
        // Waits for the copies before any file is read.
        exporter.JoinAll();
        EXPECT_EQ(globals.Get(3002), 1);
        EXPECT_EQ(globals.Get(1103), 1);
        EXPECT_EQ(globals.Get(3003), 0);
        EXPECT_EQ(ReadHost(ExportFolder(r) / "sub" / "deep" / "plain.bin"), plain);
        EXPECT_EQ(ReadHost(ExportFolder(r) / "pak" / "inner.bin"), packed);
        EXPECT_FALSE(std::filesystem::exists(ExportFolder(r) / "missing.bin"));
        EXPECT_FALSE(std::filesystem::exists(ExportFolder(r).parent_path() / "escape.bin"));

        // The next grants go to the following set: the character room marks
        // the save state with 99, the story with its day + 1.
        ASSERT_TRUE(exporter.Grant(CBonusExporter::kFromCharacterRoom, random));
        EXPECT_EQ(r.Game().GetGameState()->GetValue(264), 99);
        EXPECT_EQ(globals.Get(1104), 0);
        globals.Set(3003, 0);
        ASSERT_TRUE(exporter.Grant(12, random));
        EXPECT_EQ(r.Game().GetGameState()->GetValue(264), 13);
        exporter.JoinAll();
        // Once every worker is joined, pruning leaves none.
        exporter.PruneWorkers();
        EXPECT_EQ(exporter.GetWorkerCount(), 0u);
        // Every set is now owned or can never win, so no grant is possible.
        globals.Set(3003, 1);
        EXPECT_FALSE(exporter.Grant(CBonusExporter::kFromMainMenu, random));
    });
}

// The test runs twice, first without and then with the voice data.
TEST(BonusExporter, TryGrantNeedsTheVoiceDataAndTheSwitchAndUsesTheTick) {
    for (const bool voice : {false, true}) {
        CGameRunner runner;
        if (voice)
            WriteVoiceProbe(runner);
        else
            std::filesystem::remove_all(std::filesystem::path(runner.Folder().GetPath()) / "data" / "システムボイス");
        runner.Folder().WriteFile("cfg/omake.txt", "3100 1 a.bin\n3101 1 b.bin\n3102 1 c.bin\n3103 1 d.bin\n");
        runner.Folder().WriteFile("data/a.bin", "A");
        runner.Run([&](CGameRunner& r) {
            PointSettingsAtOut(r);
            CBonusExporter& exporter = *r.Game().GetBonusExporter();
            exporter.LoadSets();
            CGlobalVariables& globals = *r.Game().GetGlobalVariables();
            // None of the four owned yet (the sample's own unlocks may hold
            // these numbers).
            for (int i = 0; i < 4; ++i) globals.Set(3100 + i, 0);
            // With the export switch off, TryGrant grants nothing.
            GetSystemSettings()->SetBonusExport(false);
            EXPECT_FALSE(exporter.TryGrant(-1));
            GetSystemSettings()->SetBonusExport(true);
            // The headless clock stands still, so the draws are the tick's.
            CRandom expected;
            expected.Seed(GetTickCount());
            int winner = -1;
            for (int i = 0; i < 4 && winner < 0; ++i)
                if (expected.Next() % 2 == 1) winner = i;
            EXPECT_EQ(exporter.TryGrant(-1), voice && winner >= 0);
            // Only the winning set is marked, and nothing at all is marked without the voice data.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(globals.Get(3100 + i), voice && i == winner ? 1 : 0) << i;
        });
    }
}

// An empty folder setting puts the destination under GetDefaultFolder, ending in the item name
// with backslashes. A folder set with a trailing backslash is joined without doubling it, followed
// by the subfolder name in Shift-JIS.
TEST(BonusExporter, AnEmptyFolderFallsBackToTheDefaultFolder) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CBonusExporter& exporter = *r.Game().GetBonusExporter();
        ASSERT_TRUE(GetSystemSettings()->SetFolder(""));
        const std::string destination = exporter.MakeDestination("a\\b.bmp");
        EXPECT_FALSE(exporter.GetDefaultFolder().empty());
        EXPECT_EQ(destination.rfind(exporter.GetDefaultFolder(), 0), 0u);
        EXPECT_NE(destination.rfind("\\a\\b.bmp"), std::string::npos);
        ASSERT_TRUE(GetSystemSettings()->SetFolder("Z:\\tmp\\"));
        EXPECT_EQ(exporter.MakeDestination("x.bin"), "Z:\\tmp\\" + Utf8ToSjis("Zelvoおまけデータ") + "\\x.bin");
    });
}

// Every set of the file can be granted from the main menu, whose marks are
// global variables; the other callers mark the save state, whose values end
// at 400, so that sets from index 140 on are out of their reach.
TEST(BonusExporter, MainMenuGrantsReachEverySetAndStateMarksStayInTheBlock) {
    // 150 sets with ids 3000..3149, all at odds 0, so every draw wins.
    CGameRunner runner;
    std::string definitions;
    for (int i = 0; i < 150; ++i) definitions += std::to_string(3000 + i) + " 0 set" + std::to_string(i) + ".bin\n";
    runner.Folder().WriteFile("cfg/omake.txt", definitions);
    runner.Run([&](CGameRunner& r) {
        PointSettingsAtOut(r);
        CBonusExporter& exporter = *r.Game().GetBonusExporter();
        exporter.LoadSets();
        ASSERT_EQ(exporter.GetSets().size(), 150u);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        // Owning the first 145 sets leaves index 145 as the first free one, past 140, so only a
        // main-menu grant can reach it.
        for (int i = 0; i < 145; ++i) globals.Set(3000 + i, 1);
        CRandom random;
        random.Seed(5);
        const std::vector<std::uint8_t> block = r.Game().GetGameState()->GetBlock();
        EXPECT_FALSE(exporter.Grant(CBonusExporter::kFromCharacterRoom, random));
        EXPECT_FALSE(exporter.Grant(12, random));
        // The refused grants leave the save-state block exactly as it was, byte for byte.
        EXPECT_EQ(r.Game().GetGameState()->GetBlock(), block);
        EXPECT_EQ(globals.Get(3145), 0);
        ASSERT_TRUE(exporter.Grant(CBonusExporter::kFromMainMenu, random));
        EXPECT_EQ(globals.Get(3145), 1);
        // A main-menu grant marks global 1100 plus the set's index.
        EXPECT_EQ(globals.Get(1100 + 145), 1);
        EXPECT_EQ(globals.Get(3146), 0);
        exporter.JoinAll();
    });
}
