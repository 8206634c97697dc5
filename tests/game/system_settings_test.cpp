/*
 * Tests CSystemSettings and its dialog. The settings read save/sys.sav, which holds a folder
 * string at offset 0 and three 32-bit switches at 264, 268 and 272. An object registers itself as
 * GetSystemSettings while it lives and writes the file back when it ends. RunSystemSettingsDialog
 * shows the switches as check boxes and stores them only on OK. The headless dialog runs a
 * scripted list of actions and records each shown dialog, and the headless backend answers the
 * folder browser with a scripted folder, or with none for a cancelled browser.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/resources.h"
#include "game/settings_dialog.h"
#include "game/system_settings.h"
#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_dialog_box.h"
#include "platform/window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

// Builds a whole file of kFileSize zero bytes, copies the folder at offset 0 and writes the
// switches little-endian; bonus 1 puts 1 in byte 272.
std::string SettingsFile(const std::string& folder, std::int32_t waits, std::int32_t games, std::int32_t bonus) {
    std::string bytes(CSystemSettings::kFileSize, '\0');
    bytes.replace(0, folder.size(), folder);
    std::int32_t values[] = {waits, games, bonus};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            bytes[static_cast<std::size_t>(264 + 4 * i + k)] = static_cast<char>(static_cast<std::uint32_t>(values[i]) >> (8 * k));
    return bytes;
}

// Whether this file exists decides whether the skip-mini-games box is enabled in the dialog.
const char* kVoice = "data/システムボイス/sys_i/sys_i_003.wav";

class SystemSettings : public testing::Test {
protected:
    // Probes and dialog scripts are reset on both sides so no test sees another's records or
    // leftover actions.
    void SetUp() override {
        ResetEditionProbes();
        GetHeadlessDialogs().Clear();
    }
    void TearDown() override {
        ResetEditionProbes();
        GetHeadlessDialogs().Clear();
    }
    CTempFolder m_Folder;
};

}  // namespace

// The short file is 300 bytes of a full file, so its folder C:\x is not taken; in both passes the
// file written at the end holds an empty folder and all three switches on.
TEST_F(SystemSettings, AMissingOrShortFileTurnsTheSwitchesOnAndTheObjectSavesAtItsEnd) {
    for (bool shortFile : {false, true}) {
        if (shortFile) m_Folder.WriteFile("save/sys.sav", SettingsFile("C:\\x", 0, 0, 0).substr(0, 300));
        {
            CSystemSettings settings;
            EXPECT_EQ(GetSystemSettings(), &settings);
            EXPECT_TRUE(settings.GetStagingWaits());
            EXPECT_TRUE(settings.GetMiniGames());
            EXPECT_TRUE(settings.GetBonusExport());
            EXPECT_EQ(settings.GetFolder(), "");
        }
        EXPECT_EQ(GetSystemSettings(), nullptr);
        EXPECT_EQ(m_Folder.ReadFile("save/sys.sav"), SettingsFile("", 1, 1, 1)) << shortFile;
    }
}

// Shift-JIS gives the folder multi-byte characters, and it must come back byte for byte.
TEST_F(SystemSettings, TheFileComesBackAsWrittenAndAnUnterminatedFolderIsCut) {
    const std::string folder = Utf8ToSjis("D:\\おまけ");
    m_Folder.WriteFile("save/sys.sav", SettingsFile(folder, 0, 1, 0));
    {
        CSystemSettings settings;
        EXPECT_EQ(settings.GetFolder(), folder);
        EXPECT_FALSE(settings.GetStagingWaits());
        EXPECT_TRUE(settings.GetMiniGames());
        EXPECT_FALSE(settings.GetBonusExport());
    }
    EXPECT_EQ(m_Folder.ReadFile("save/sys.sav"), SettingsFile(folder, 0, 1, 0));

    // 264 bytes of 'a' with no terminator in the folder field read back as 263, leaving room for
    // the end byte.
    m_Folder.WriteFile("save/sys.sav", std::string(264, 'a') + SettingsFile("", 1, 1, 1).substr(264));
    CSystemSettings settings;
    EXPECT_EQ(settings.GetFolder(), std::string(263, 'a'));
    // A folder over 263 bytes is refused whole; 263 bytes fit.
    EXPECT_FALSE(settings.SetFolder(std::string(262, 'b') + Utf8ToSjis("あ")));
    EXPECT_EQ(settings.GetFolder(), std::string(263, 'a'));
    EXPECT_TRUE(settings.SetFolder(std::string(261, 'b') + Utf8ToSjis("あ")));
    EXPECT_EQ(settings.GetFolder(), std::string(261, 'b') + Utf8ToSjis("あ"));
}

TEST_F(SystemSettings, TheDialogShowsTheSettingsAndOkStoresTheChoices) {
    m_Folder.WriteFile(kVoice, "RIFF");
    m_Folder.WriteFile("save/sys.sav", SettingsFile("C:\\old", 1, 1, 0));
    CSystemSettings settings;
    GetHeadlessBackend()->ScriptFolder(std::string("C:\\chosen"));
    // The script types a folder, browses (answered C:\chosen), clicks the three boxes and presses
    // OK; the file starts with waits and games on and bonus off, so the clicks turn them to off,
    // off and on.
    GetHeadlessDialogs().Script({SDialogAction::MakeType(IDC_FOLDER_EDIT, "C:\\typed"),
                                 SDialogAction::MakeClick(IDC_FOLDER_BROWSE),
                                 SDialogAction::MakeClick(IDC_NO_STAGING_WAITS),
                                 SDialogAction::MakeClick(IDC_SKIP_MINI_GAMES),
                                 SDialogAction::MakeClick(IDC_BONUS_EXPORT), SDialogAction::MakeClick(IDOK)});
    EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDOK);

    auto records = GetHeadlessDialogs().GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, Utf8ToSjis("システム設定"));
    EXPECT_EQ(GetHeadlessBackend()->GetFolderTitles().back(), Utf8ToSjis("フォルダを指定して下さい"));
    // The browser's folder is stored; the typed one and the edit box are not taken.
    EXPECT_EQ(settings.GetFolder(), "C:\\chosen");
    EXPECT_EQ(records[0].controls.at(IDC_FOLDER_EDIT).text, "C:\\typed");
    EXPECT_FALSE(settings.GetStagingWaits());
    EXPECT_FALSE(settings.GetMiniGames());
    EXPECT_TRUE(settings.GetBonusExport());
}

TEST_F(SystemSettings, AFolderTooLongForTheFileIsRefusedNotCut) {
    m_Folder.WriteFile("save/sys.sav", SettingsFile("C:\\old", 1, 1, 1));
    CSystemSettings settings;
    // 264 bytes would lose its last character in the file; 263 fit.
    const std::string tooLong = "C:\\" + std::string(259, 'x') + Utf8ToSjis("あ");  // 264 bytes
    const std::string fits = "C:\\" + std::string(258, 'x') + Utf8ToSjis("あ");  // 263
    GetHeadlessBackend()->ScriptFolder(tooLong);
    GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_FOLDER_BROWSE), SDialogAction::MakeClick(IDOK)});
    EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDOK);
    EXPECT_EQ(settings.GetFolder(), "C:\\old");
    GetHeadlessBackend()->ScriptFolder(fits);
    GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_FOLDER_BROWSE), SDialogAction::MakeClick(IDOK)});
    EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDOK);
    EXPECT_EQ(settings.GetFolder(), fits);
}

TEST_F(SystemSettings, TheDialogOpensWithTheBoxesOfTheSettings) {
    struct Case {
        bool voice;
        std::int32_t waits, games, bonus;
        bool noWaitsBox, skipBox, bonusBox, skipEnabled;
    };
    // The waits box is checked when waits is 0 and the bonus box when bonus is not 0; the skip box
    // starts checked when games is 0, and without the voice file it is disabled.
    const Case cases[] = {
        {true, 1, 1, 1, false, false, true, true},
        {true, 0, 0, 0, true, true, false, true},
        {false, 0, 0, 1, true, true, true, false},
    };
    for (const Case& c : cases) {
        ResetEditionProbes();
        GetHeadlessDialogs().Clear();
        if (c.voice) m_Folder.WriteFile(kVoice, "RIFF");
        else std::remove((m_Folder.GetPath() + "/" + kVoice).c_str());
        m_Folder.WriteFile("save/sys.sav", SettingsFile("E:\\bonus", c.waits, c.games, c.bonus));
        CSystemSettings settings;
        // Clicks on a disabled box do nothing; OK then keeps every switch.
        GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_SKIP_MINI_GAMES), SDialogAction::MakeClick(IDOK)});
        EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDOK);
        auto controls = GetHeadlessDialogs().GetRecords().at(0).controls;
        EXPECT_EQ(controls.at(IDC_NO_STAGING_WAITS).checked, c.noWaitsBox);
        // When the box is enabled the scripted click has flipped it, so it ends the opposite of
        // how it opened.
        EXPECT_EQ(controls.at(IDC_SKIP_MINI_GAMES).checked, c.skipEnabled ? !c.skipBox : c.skipBox);
        EXPECT_EQ(controls.at(IDC_BONUS_EXPORT).checked, c.bonusBox);
        EXPECT_EQ(controls.at(IDC_SKIP_MINI_GAMES).enabled, c.skipEnabled);
        EXPECT_EQ(controls.at(IDC_FOLDER_EDIT).text, "E:\\bonus");
        EXPECT_EQ(settings.GetStagingWaits(), c.waits != 0);
        // Only an enabled skip box changes the games switch on OK, turning 1 into false and 0 into
        // true.
        EXPECT_EQ(settings.GetMiniGames(), c.skipEnabled ? c.games == 0 : c.games != 0);
        EXPECT_EQ(settings.GetBonusExport(), c.bonus != 0);
        EXPECT_EQ(settings.GetFolder(), "E:\\bonus");
    }
}

// Three runs on one object: a cancelled browser, a bonus click and Cancel; then a script that ends
// without OK; then a cancelled browser and OK, which still stores no folder.
TEST_F(SystemSettings, CancelAndACancelledBrowserChangeNothing) {
    m_Folder.WriteFile("save/sys.sav", SettingsFile("C:\\old", 1, 1, 1));
    CSystemSettings settings;
    // A cancelled browser keeps the pending folder; closing the dialog drops the clicks.
    GetHeadlessBackend()->ScriptFolder(std::nullopt);
    GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_FOLDER_BROWSE), SDialogAction::MakeClick(IDC_BONUS_EXPORT),
                                 SDialogAction::MakeClick(IDCANCEL)});
    EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDCANCEL);
    // A script that ends without OK or Cancel closes the dialog as its close box would, and the
    // run returns IDCANCEL.
    GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_NO_STAGING_WAITS)});  // closed by its close box
    EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDCANCEL);
    GetHeadlessBackend()->ScriptFolder(std::nullopt);
    GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_FOLDER_BROWSE), SDialogAction::MakeClick(IDOK)});
    EXPECT_EQ(RunSystemSettingsDialog(nullptr, settings), IDOK);
    EXPECT_EQ(settings.GetFolder(), "C:\\old");
    EXPECT_TRUE(settings.GetStagingWaits());
    EXPECT_TRUE(settings.GetBonusExport());
}

// No file exists, so bonus export starts on; the command handler returns 0, shows one dialog, and
// its click and OK turn off the switch of the settings object made in this test.
TEST_F(SystemSettings, TheMenuCommandOpensTheDialogFromTheGameObject) {
    ResetHeadlessDisplay();
    CSystemSettings settings;
    GetHeadlessDialogs().Script({SDialogAction::MakeClick(IDC_BONUS_EXPORT), SDialogAction::MakeClick(IDOK)});
    LRESULT answer = -1;
    CTestApp app([&](CTestApp& self) {
        CGameApp game;
        answer = game.OnMessage(self.GetHWnd(), WM_COMMAND, IDM_SYSTEM_SETTINGS, 0);
    });
    app.Run();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(GetHeadlessDialogs().GetRecords().size(), 1u);
    EXPECT_FALSE(settings.GetBonusExport());
}
