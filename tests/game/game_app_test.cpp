#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

namespace {

std::int32_t ValueAt(const std::string& bytes, int index) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(4 * index + k))))
             << (8 * k);
    return static_cast<std::int32_t>(v);
}

std::string WithValue(std::string bytes, int index, std::int32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(4 * index + k)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * k));
    return bytes;
}

}  // namespace

TEST(GameApp, StartsRunsTenFramesAndSavesItsFilesWhenClosed) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        EXPECT_TRUE(r.Frame(10));
        EXPECT_EQ(r.GetScreenId(), kScreenLogo);
        EXPECT_TRUE(r.Close(IDYES));
    });
    for (const char* file : {"save/cfg.sav", "save/gdata.sav", "save/sys.sav", "save/save00.sav"})
        EXPECT_TRUE(runner.Folder().Exists(file)) << file;
    const std::string cfg = runner.Folder().ReadFile("save/cfg.sav");
    ASSERT_EQ(cfg.size(), 200u);
    EXPECT_EQ(ValueAt(cfg, 48), 1);
    EXPECT_EQ(ValueAt(cfg, 49), 1);
    // The title music is marked as heard for the music room.
    EXPECT_EQ(ValueAt(runner.Folder().ReadFile("save/gdata.sav"), 4000), 1);

    // The second start leaves 48 and 49 as the file has them.
    runner.Folder().WriteFile("save/cfg.sav", WithValue(cfg, 49, 0));
    runner.Run([](CGameRunner& r) {
        EXPECT_EQ(r.Game().GetSystemConfig()->GetSaved(49), 0);
        r.Frame(2);
    });
    EXPECT_EQ(ValueAt(runner.Folder().ReadFile("save/cfg.sav"), 49), 0);
}

TEST(GameApp, AnsweringNoToTheCloseQuestionKeepsPlaying) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        EXPECT_FALSE(r.Close(IDNO, 5));
        EXPECT_TRUE(r.Frame(3));
        // The menu's exit command asks the same question.
        GetHeadlessBackend()->ScriptMessageBox(IDYES);
        Headless().ChooseMenu(40002);
        EXPECT_FALSE(r.Frame(10));
    });
}

TEST(GameApp, TheProgramRunsHeadlessOnTheSampleGameAndExitsWithZero) {
    CGameRunner runner;  // only for the sample game in a folder
    const std::string command = "cd '" + runner.Folder().GetPath() + "' && '" + GetProgramDir() +
                                "/quorvan' --headless --frames 10";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(runner.Folder().Exists("save/cfg.sav"));
    EXPECT_TRUE(runner.Folder().Exists("save/gdata.sav"));
    EXPECT_TRUE(runner.Folder().Exists("save/sys.sav"));
}

TEST(GameApp, AnInactiveWindowFreezesTheScenesButKeepsPacing) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        ASSERT_EQ(r.GetScreenId(), kScreenLogo);
        Headless().Focus(false);
        r.Frame(2);
        const DWORD before = GetHeadlessBackend()->GetMilliseconds();
        const int presents = Headless().GetPresentCount();
        r.ClickAt(320, 240);
        r.Frame(30);
        EXPECT_FALSE(r.Game().IsActiveFrame());
        EXPECT_EQ(r.GetScreenId(), kScreenLogo);  // the click did nothing
        const DWORD elapsed = GetHeadlessBackend()->GetMilliseconds() - before;
        EXPECT_GE(elapsed, 990u);
        EXPECT_LE(elapsed, 1010u);
        EXPECT_GE(Headless().GetPresentCount() - presents, 29);  // still presented
        Headless().Focus(true);
        r.Frame(2);
        r.ClickAt(320, 240);
        EXPECT_TRUE(r.WaitForScreen(kScreenNotice, 10));
    });
}

TEST(GameApp, AClickWalksFromTheLogoToTheStory) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        r.SaveFrame("game_screen_1");
        EXPECT_NE(pictures::GetRgb(*r.Game().GetScreen()->GetBackBuffer(), 10, 10), 0u);
        for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
            r.ClickAt(320, 300);
            ASSERT_TRUE(r.WaitForScreen(next, 10)) << next;
            r.Frame(30);  // past the title's transition
            r.SaveFrame("game_screen_" + std::to_string(next));
        }
        // The main menu's first row starts a new game in the in-game host.
        r.ClickAt(320, 165);  // row 0: 156..180
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));
        r.Frame(3);
        r.SaveFrame("game_screen_20");
    });
}

TEST(GameApp, FromFullScreenTheCloseReturnsToWindowModeFirst) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Headless().Maximize();
        r.Frame(2);
        EXPECT_NE(r.Game().GetScreen()->GetMode(), 0);
        EXPECT_EQ(r.Game().GetSystemConfig()->GetSaved(0), r.Game().GetScreen()->GetMode());
        EXPECT_TRUE(Headless().GetState().fullScreen);
        // The yes answer puts the desktop's display back before the loop stops.
        EXPECT_TRUE(r.Close(IDYES));
        EXPECT_FALSE(Headless().GetState().fullScreen);
        r.Game().EndLoop();
        EXPECT_EQ(r.Game().GetScreen()->GetMode(), 0);
    });
    // The options keep the full-screen choice for the next start.
    EXPECT_NE(ValueAt(runner.Folder().ReadFile("save/cfg.sav"), 0), 0);
}
