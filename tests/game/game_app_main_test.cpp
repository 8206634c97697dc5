/*
 * Checks how the game reads which edition is installed and names its window after it. Marker files
 * under "pt" and a system voice file decide the anime data level and whether voice is installed,
 * and these together pick the window caption. The probes keep their first answer for the whole
 * run, so the fixture resets them around each test. Further tests check that the voice probe never
 * looks at CD drives and that the running window has its menu and title.
 */
#include <gtest/gtest.h>

#include "engine/file.h"
#include "game/game_app_main.h"
#include "game/resources.h"
#include "platform/drives.h"
#include "platform/encoding.h"
#include "platform/headless/headless_drives.h"
#include "platform/window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

// Resets the cached edition probes and the headless display before each test, and the probes again
// after it, so no answer carries over between tests.
class Edition : public testing::Test {
protected:
    void SetUp() override {
        ResetEditionProbes();
        ResetHeadlessDisplay();
    }
    void TearDown() override { ResetEditionProbes(); }
    CTempFolder m_Folder;
};

const char* kVoice = "data/システムボイス/sys_i/sys_i_003.wav";

}  // namespace

TEST_F(Edition, TheTitleNamesTheInstalledEdition) {
    struct Case {
        bool full, part, voice;
        int level;
        const char* title;  // UTF-8
    };
    // Full data alone gives level 2, part data alone gives 1, and part data with voice gives 2.
    // Voice alone leaves the level at 0 and keeps the plain title.
    const Case cases[] = {
        {false, false, false, 0, "Quorvan"},          {false, false, true, 0, "Quorvan"},
        {false, true, false, 1, "Quorvan アペンドDISC"}, {false, true, true, 2, "Quorvan アニメ追加版"},
        {true, false, false, 2, "Quorvan アニメ追加版"}, {true, true, true, 2, "Quorvan アニメ追加版"},
    };
    for (const auto& c : cases) {
        CTempFolder folder;
        if (c.full) folder.WriteFile("pt/anm_full", "x");
        if (c.part) folder.WriteFile("pt/anm_part", "x");
        if (c.voice) folder.WriteFile(kVoice, "RIFF");
        // The files are written first and the probes reset afterwards, because a probe answered in
        // an earlier case would keep its old answer.
        ResetEditionProbes();
        EXPECT_EQ(GetAnimeDataLevel(), c.level) << c.full << c.part << c.voice;
        EXPECT_EQ(IsSystemVoiceInstalled(), c.voice);
        CWindowDesc desc;
        CGameAppMain app;
        app.SetupWindowClass(&desc);
        EXPECT_EQ(std::string(desc.caption), Utf8ToSjis(c.title));
        EXPECT_EQ(desc.style & WS_MAXIMIZEBOX, WS_MAXIMIZEBOX);
        EXPECT_EQ(desc.wc.lpszMenuName, MAKEINTRESOURCEA(IDR_MAIN_MENU));
        EXPECT_NE(desc.wc.hIcon, nullptr);
    }
}

TEST_F(Edition, TheProbesAreAnsweredOnceForTheWholeRun) {
    EXPECT_EQ(GetAnimeDataLevel(), 0);
    EXPECT_FALSE(IsSystemVoiceInstalled());
    m_Folder.WriteFile("pt/anm_full", "x");
    m_Folder.WriteFile(kVoice, "RIFF");
    // Still 0 and false: the first answers stand even after the files appear.
    EXPECT_EQ(GetAnimeDataLevel(), 0);
    EXPECT_FALSE(IsSystemVoiceInstalled());
}

TEST_F(Edition, TheVoiceProbeNeverAsksTheCdDrivesAndLeavesTheFallbackAsItWas) {
    CHeadlessDrives* drives = GetHeadlessDrives();
    ASSERT_NE(drives, nullptr);
    drives->Reset();
    CTempFolder cd;
    // The voice file sits only on the scripted CD drive, so finding it would mean the probe had
    // asked that drive.
    cd.WriteFile(std::string("data/kep_game/") + kVoice, "RIFF");
    drives->ScriptDrive('D', DRIVE_CDROM, cd.GetPath());
    CFile::ResetDriveScan();
    CFile::SetCDFallbackEnabled(true);
    {
        CTempFolder game;  // the current folder: nothing installed
        EXPECT_FALSE(IsSystemVoiceInstalled());
    }
    EXPECT_TRUE(CFile::IsCDFallbackEnabled());
    EXPECT_EQ(drives->GetRootLookups(), 0);
    drives->Reset();
    CFile::ResetDriveScan();
}

TEST_F(Edition, TheGameWindowHasItsMenuAndTitle) {
    // Records the caption and menu state from inside Main, while the window exists during Run.
    struct CProbe : CGameAppMain {
        void Main() override {
            auto state = Headless().GetState();
            title = state.caption;
            menu = GetWindow()->GetMenu();
            exitEnabled = IsMenuItemEnabled(menu, IDM_EXIT);
            settingsEnabled = IsMenuItemEnabled(menu, IDM_SYSTEM_SETTINGS);
        }
        std::string title;
        HMENU menu = nullptr;
        bool exitEnabled = false, settingsEnabled = false;
    } app;
    app.Run();
    EXPECT_EQ(app.title, "Quorvan");
    EXPECT_NE(app.menu, nullptr);
    EXPECT_TRUE(app.exitEnabled);
    EXPECT_TRUE(app.settingsEnabled);
}
