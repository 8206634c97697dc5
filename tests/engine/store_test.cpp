/*
 * Checks the two save stores: the global variable table kept in save/gdata.sav and the game state
 * files kept under save/. Both stores are saved when an object is destroyed, and a named state
 * loads itself when it is constructed. The fixture clears the headless drive script and CFile's
 * drive scan before and after each test, so a CD-ROM drive scripted in one test never shows up in
 * another, and it turns CD fallback on. The tests check out-of-range indexes, truncation of long
 * texts and names, the exact bytes on disk (built independently by the data generator), and
 * reading hostile files into a state that already holds data.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/file.h"
#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "platform/drives.h"
#include "platform/headless/headless_drives.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/store_writer.h"

namespace {

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

class Stores : public testing::Test {
protected:
    void SetUp() override {
        // The drive script is cleared first, so the drive scan that follows starts from nothing.
        GetHeadlessDrives()->Reset();
        CFile::ResetDriveScan();
        // Turned on here, so the CD-ROM test can reach the disc copy and the last test can check
        // that loading a state leaves it on.
        CFile::SetCDFallbackEnabled(true);
    }
    void TearDown() override {
        GetHeadlessDrives()->Reset();
        CFile::ResetDriveScan();
    }
    CTempFolder m_Folder;
};

}  // namespace

TEST_F(Stores, GlobalVariablesRoundTripAndCheckTheirIndexes) {
    {
        // No save file exists yet, so every slot starts at zero.
        CGlobalVariables globals;  // nothing on disk: all zero
        EXPECT_EQ(globals.Get(0), 0);
        globals.Set(0, 1);
        globals.Set(5999, -7);
        // 6000 and -1 lie outside the 0 to 5999 range; setting them does nothing and reading them
        // gives 0.
        globals.Set(6000, 5);
        globals.Set(-1, 5);
        EXPECT_EQ(globals.Get(6000), 0);
        EXPECT_EQ(globals.Get(-1), 0);
    }  // saved here, creating "save"
    std::string saved = m_Folder.ReadFile("save/gdata.sav");
    EXPECT_EQ(saved, AsString(BuildGlobalVariablesFile({{0, 1}, {5999, -7}})));
    // No temporary file may remain once the save has finished.
    EXPECT_FALSE(m_Folder.Exists("save/gdata.sav.tmp"));

    m_Folder.WriteFile("save/gdata.sav", saved.substr(0, 10));  // short: the rest stays zero
    CGlobalVariables globals;
    // Load must throw away in-memory values: this 3 turns back into 0, because the short file
    // reaches only slot 0.
    globals.Set(5999, 3);
    ASSERT_TRUE(globals.Load());
    EXPECT_EQ(globals.Get(0), 1);
    EXPECT_EQ(globals.Get(5999), 0);
}

TEST_F(Stores, GlobalVariablesMayComeFromTheCdRom) {
    m_Folder.WriteFile("cd/data/kep_game/save/gdata.sav", AsString(BuildGlobalVariablesFile({{12, 34}})));
    // Drive Q is scripted as a CD-ROM rooted at the "cd" folder, and nothing is on the local disk,
    // so the constructor can only read the disc copy.
    GetHeadlessDrives()->ScriptDrive('Q', DRIVE_CDROM, m_Folder.GetPath() + "/cd");
    CGlobalVariables globals;
    EXPECT_EQ(globals.Get(12), 34);
}

TEST_F(Stores, StateRoundTrip) {
    {
        CGameState state("save01.sav");
        state.SetValue(0, 11);
        state.SetValue(199, -2);
        // In the file the valid value slots run from 0 to 399, so writing slot 400 leaves no trace
        // there.
        state.SetValue(200, 33);
        state.SetValue(399, 44);
        state.SetValue(400, 55);
        state.SetText(0, "scr\\a.scr");
        // The 600-character text is stored as 511 bytes, and the name with an embedded NUL is cut
        // at the NUL.
        state.SetText(149, std::string(600, 'x'));
        state.AddName("bg\\a.bmp");
        state.AddName(std::string("cut\0here", 8));
    }
    CStateFile expected;
    expected.values = {{0, 11}, {199, -2}, {200, 33}, {399, 44}};
    expected.texts = {{0, "scr\\a.scr"}, {149, std::string(511, 'x')}};
    expected.names = {"bg\\a.bmp", "cut"};
    EXPECT_EQ(m_Folder.ReadFile("save/save01.sav"), AsString(expected.Build()));

    CGameState loaded("save01.sav");
    EXPECT_EQ(loaded.GetValue(199), -2);
    EXPECT_EQ(loaded.GetValue(200), 33);
    EXPECT_EQ(loaded.GetValue(400), 0);
    EXPECT_EQ(loaded.GetText(0), "scr\\a.scr");
    EXPECT_EQ(loaded.GetText(149).size(), 511u);
    EXPECT_EQ(loaded.GetText(150), "");
    EXPECT_EQ(loaded.GetNames(), (std::vector<std::string>{"bg\\a.bmp", "cut"}));

    CGameState copy;
    copy.CopyFrom(loaded);
    // CopyFrom copies both the raw block and the name list.
    EXPECT_EQ(copy.GetBlock(), loaded.GetBlock());
    EXPECT_EQ(copy.GetNames(), loaded.GetNames());
    copy.Reset();
    for (int i = 0; i < CGameState::kValueCount; ++i) EXPECT_EQ(copy.GetValue(i), 0);
    for (int i = 0; i < CGameState::kTextSlots; ++i) EXPECT_EQ(copy.GetText(i), "");
    EXPECT_TRUE(copy.GetNames().empty());
    // Reset leaves every slot empty, and Save refuses a state built without a file name.
    EXPECT_FALSE(copy.Save());  // a state without a name has no file
}

TEST_F(Stores, AnEmptyListSavesAsBlockTagAndEnd) {
    { CGameState state("s.sav"); }
    std::string saved = m_Folder.ReadFile("save/s.sav");
    // 78400 bytes of block, then the 17-byte tag with its NUL, then the 4-byte 0xFFFFFFFF end
    // marker: 78421.
    ASSERT_EQ(saved.size(), 78421u);
    EXPECT_EQ(saved.substr(78400, 17), std::string("FILENAME_STRINGS\0", 17));
    EXPECT_EQ(saved.substr(78417), "\xFF\xFF\xFF\xFF");
}

// Each case starts from a state that already holds slot 300, text 3 and a name, and ReadFrom must
// clear all of them whatever the file holds. Slot 5 comes back only where the bytes reach it, and
// names are kept up to the first entry that is bad.
TEST_F(Stores, HostileStateFilesChangeNothingElse) {
    auto withNames = [](std::vector<std::string> names) {
        CStateFile file;
        file.values = {{5, 5}};
        file.names = std::move(names);
        return file;
    };
    struct Case {
        const char* title;
        Bytes bytes;
        std::int32_t value5;
        std::vector<std::string> names;
    };
    CStateFile noTag = withNames({"a"});
    noTag.withTag = false;
    CStateFile wrongTag = withNames({"a"});
    wrongTag.tag = "FILENAME_STRINGZ";
    CStateFile huge = withNames({"a"});
    // A length far past the end of the file stops the list after "a".
    huge.rawEntries = {{0x7FFFFFFF, "b"}};
    CStateFile zero = withNames({"a"});
    // A zero-length entry also ends the list, so "c" is never read.
    zero.rawEntries = {{0, ""}, {2, "c"}};
    CStateFile unterminated = withNames({"a"});
    // The first entry stops at its NUL and gives "no"; the second claims 3 bytes where only 2 are
    // left and is dropped.
    unterminated.rawEntries = {{4, std::string("no\0x", 4)}, {3, "cd"}};  // cut at its NUL; then beyond the end
    unterminated.withEnd = false;
    CStateFile noEnd = withNames({"a", "b"});
    noEnd.withEnd = false;
    Bytes block = withNames({}).Build();
    const Case cases[] = {
        {"exactly the block", Bytes(block.begin(), block.begin() + 78400), 5, {}},
        {"short block", Bytes(block.begin(), block.begin() + 21), 5, {}},
        {"shorter still", Bytes(block.begin(), block.begin() + 20), 0, {}},
        {"no tag", noTag.Build(), 5, {}},
        {"wrong tag", wrongTag.Build(), 5, {}},
        {"huge length", huge.Build(), 5, {"a"}},
        {"zero length", zero.Build(), 5, {"a"}},
        {"NUL inside, then past the end", unterminated.Build(), 5, {"a", "no"}},
        {"no end marker", noEnd.Build(), 5, {"a", "b"}},
        {"empty file", {}, 0, {}},
    };
    for (const auto& c : cases) {
        m_Folder.WriteFile("save/h.sav", AsString(c.bytes));
        CGameState state;
        state.SetValue(300, 9);
        state.SetText(3, "old");
        state.AddName("old");
        CFile file;
        // The stored file is read through CFile with the game's backslash path.
        ASSERT_TRUE(file.Load("save\\h.sav")) << c.title;
        state.ReadFrom(file);
        EXPECT_EQ(state.GetValue(5), c.value5) << c.title;
        EXPECT_EQ(state.GetValue(300), 0) << c.title;
        EXPECT_EQ(state.GetText(3), "") << c.title;
        EXPECT_EQ(state.GetNames(), c.names) << c.title;
    }
}

TEST_F(Stores, LoadingAStateNeverProbesTheCdRom) {
    CStateFile onDisc;
    onDisc.values = {{1, 1}};
    m_Folder.WriteFile("cd/data/kep_game/save/x.sav", AsString(onDisc.Build()));
    GetHeadlessDrives()->ScriptDrive('Q', DRIVE_CDROM, m_Folder.GetPath() + "/cd");
    CGameState state;
    {
        // The file exists only on the disc. A state must read the local disk alone, ask no drive
        // for its type, and leave the fallback switch as it was.
        CGameState loaded("x.sav");
        EXPECT_EQ(loaded.GetValue(1), 0);
        EXPECT_EQ(GetHeadlessDrives()->GetTypeQueries(), 0);
        EXPECT_TRUE(CFile::IsCDFallbackEnabled());
        state.CopyFrom(loaded);
    }
    // Destroying the loaded state writes it to the local save folder even though nothing was read.
    EXPECT_TRUE(m_Folder.Exists("save/x.sav"));  // written back when destroyed
}
