/*
 * Tests of the game application, driven mostly through CGameRunner, which runs frames on the
 * headless backend and scripts closes, clicks, focus and window changes. Two tests instead launch
 * a copy of the built program with std::system in the runner's sample-game folder and check its
 * exit status, error text and save files. The rest check the save files written at close, both
 * close questions, pacing while inactive, the walk from the logo into the game, full-screen
 * switching by the system-command hook, volume and pan arithmetic, display-mode options, the voice
 * heroine, the click counter and redrawing after lost surfaces. ValueAt and WithValue read and
 * patch one 32-bit slot of a save file's bytes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "platform/direct_draw.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "tests/support/game_runner.h"
#include "tests/support/program_copy.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

namespace {

// Reads slot index as four little-endian bytes starting at byte 4*index, so slot 48 is bytes
// 192..195 and a 200-byte cfg.sav holds slots 0..49. Each byte goes through unsigned char so bytes
// of 0x80 and above are not sign-extended, and bytes.at throws std::out_of_range for a slot past
// the end.
std::int32_t ValueAt(const std::string& bytes, int index) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(4 * index + k))))
             << (8 * k);
    return static_cast<std::int32_t>(v);
}

// The counterpart of ValueAt: it works on its own copy of the bytes and writes the low byte first,
// so ValueAt(WithValue(b, i, v), i) gives v back. It uses unchecked indexing, so slot index must
// already lie inside the string.
std::string WithValue(std::string bytes, int index, std::int32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(4 * index + k)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * k));
    return bytes;
}

}  // namespace

// The first run starts from an empty save folder and must create all four files when the close is
// answered yes.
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
    // A hard stop, because the ValueAt calls below would throw on a shorter file.
    ASSERT_EQ(cfg.size(), 200u);
    EXPECT_EQ(ValueAt(cfg, 48), 1);
    EXPECT_EQ(ValueAt(cfg, 49), 1);
    // The title music is marked as heard for the music room.
    EXPECT_EQ(ValueAt(runner.Folder().ReadFile("save/gdata.sav"), 4000), 1);

    // The second start leaves 48 and 49 as the file has them.
    runner.Folder().WriteFile("save/cfg.sav", WithValue(cfg, 49, 0));
    // The patched file must be read as it is: slot 49 stays 0 in the saved options instead of
    // being set back to 1 at start.
    runner.Run([](CGameRunner& r) {
        EXPECT_EQ(r.Game().GetSystemConfig()->GetSaved(49), 0);
        r.Frame(2);
    });
    // After the second run, which ends without a close question, slot 49 still holds 0 on disk.
    EXPECT_EQ(ValueAt(runner.Folder().ReadFile("save/cfg.sav"), 49), 0);
}

// Close returns whether the loop stopped: the no answer keeps it going, so the next frames still
// run.
TEST(GameApp, AnsweringNoToTheCloseQuestionKeepsPlaying) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        EXPECT_FALSE(r.Close(IDNO, 5));
        EXPECT_TRUE(r.Frame(3));
        // The menu's exit command asks the same question.
        GetHeadlessBackend()->ScriptMessageBox(IDYES);
        // Menu command 40002 takes the scripted yes answer, so Frame(10) reports that the loop
        // ended.
        Headless().ChooseMenu(40002);
        EXPECT_FALSE(r.Frame(10));
    });
}

TEST(GameApp, TheProgramRunsHeadlessOnTheSampleGameAndExitsWithZero) {
    CGameRunner runner;  // only for the sample game in a folder
    // The built program is copied and run as a separate process; an empty path means no copy was
    // found, and the test stops there.
    const CProgramCopy program("quorvan");
    ASSERT_FALSE(program.GetPath().empty());
    // The folder path is put in single quotes so that spaces in it survive the shell; --frames 10
    // makes the program end by itself after ten frames.
    const std::string command = "cd '" + runner.Folder().GetPath() + "' && " + program.Quoted() + " --headless --frames 10";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(runner.Folder().Exists("save/cfg.sav"));
    EXPECT_TRUE(runner.Folder().Exists("save/gdata.sav"));
    EXPECT_TRUE(runner.Folder().Exists("save/sys.sav"));
}

// Without a desktop the program still fails with its own box text, and one
// plain line names the cause: no display at all, or the one it could not open.
TEST(GameApp, WithoutADisplayTheProgramSaysWhy) {
    CGameRunner runner;  // only for the sample game in a folder
    const CProgramCopy program("quorvan");
    ASSERT_FALSE(program.GetPath().empty());
    // Each case pairs an env prefix that removes or sets the display variables with the exact line
    // expected on standard error.
    const struct {
        const char* environment;
        const char* line;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY", "quorvan: no desktop display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {"env -u WAYLAND_DISPLAY DISPLAY=:9876", "quorvan: cannot open the desktop display :9876\n"},
    };
    for (const auto& c : cases) {
        const std::string errors = runner.Folder().GetPath() + "/errors.txt";
        const std::string command = "cd '" + runner.Folder().GetPath() + "' && " + c.environment + " " +
                                    program.Quoted() + " 2>'" + errors + "'";
        // std::system returns a wait status, so the exit code is only read after WIFEXITED
        // confirms a normal exit.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.environment;
        EXPECT_EQ(WEXITSTATUS(status), 255) << c.environment;
        const std::string text = runner.Folder().ReadFile("errors.txt");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.environment << "\n" << text;
        // Besides the cause line, the program's own window-creation failure text must also appear
        // in the error output.
        EXPECT_NE(text.find("ウィンドウの作成に失敗しました"), std::string::npos) << c.environment << "\n" << text;
    }
}

// While the window lacks focus, frames keep their timing and presents but the scenes do not
// advance, so a click has no effect.
TEST(GameApp, AnInactiveWindowFreezesTheScenesButKeepsPacing) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        ASSERT_EQ(r.GetScreenId(), kScreenLogo);
        Headless().Focus(false);
        r.Frame(2);
        // The clock is read two frames after losing focus, so the change has taken hold before
        // anything is measured.
        const DWORD before = GetHeadlessBackend()->GetMilliseconds();
        const int presents = Headless().GetPresentCount();
        r.ClickAt(320, 240);
        r.Frame(30);
        EXPECT_FALSE(r.Game().IsActiveFrame());
        EXPECT_EQ(r.GetScreenId(), kScreenLogo);  // the click did nothing
        const DWORD elapsed = GetHeadlessBackend()->GetMilliseconds() - before;
        // The 990..1010 ms window for 30 frames means about 33 ms per frame, the same pacing as
        // when active.
        EXPECT_GE(elapsed, 990u);
        EXPECT_LE(elapsed, 1010u);
        EXPECT_GE(Headless().GetPresentCount() - presents, 29);  // still presented
        Headless().Focus(true);
        r.Frame(2);
        // With focus back, clicks advance the screens again.
        EXPECT_TRUE(r.ClickUntil(kScreenNotice, 40, 320, 240));
    });
}

TEST(GameApp, AClickWalksFromTheLogoToTheStory) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        r.SaveFrame("game_screen_1");
        // A non-zero pixel at (10, 10) shows the logo has been drawn into the back buffer.
        EXPECT_NE(pictures::GetRgb(*r.Game().GetScreen()->GetBackBuffer(), 10, 10), 0u);
        for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
            ASSERT_TRUE(r.ClickUntil(next)) << next;
            r.Frame(30);  // past the title's transition
            r.SaveFrame("game_screen_" + std::to_string(next));
        }
        // The main menu's first button starts a new game in the in-game host
        // (after the buttons have slid in and effect 17 has run).
        r.Frame(40);
        // The point (100, 116) is the new-game button once the menu has settled after the 40
        // frames above.
        r.ClickAt(100, 116);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        r.Frame(3);
        r.SaveFrame("game_screen_20");
    });
}

// Maximising enters full screen, and the chosen mode is copied into option 0.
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
        // EndLoop is called here so the screen mode can still be checked inside the run; the yes
        // answer has already restored the desktop display.
        r.Game().EndLoop();
        EXPECT_EQ(r.Game().GetScreen()->GetMode(), 0);
    });
    // The options keep the full-screen choice for the next start.
    EXPECT_NE(ValueAt(runner.Folder().ReadFile("save/cfg.sav"), 0), 0);
}

// Each case sets a channel's volume and pan in the game state and one option's percentage, then
// expects the stored volume to be the curve of stateVolume * percent / 100 with bit 0x8000
// dropped, limited to 0..100. Worked cases: 80 * 50 / 100 = 40; 0x8000|60 becomes 60; 0x7FFF at
// 100 % is cut to 100; 50 at 0x7FFFFFFF % gives 100 without overflow; -20 % gives 0.
TEST(GameApp, VolumesComeFromTheOptionsAndTheStateWithoutTheLoopBit) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameApp& game = r.Game();
        CGameState& state = *game.GetGameState();
        CSystemConfig& options = *game.GetSystemConfig();
        CSoundManager& sound = *game.GetSoundManager();
        struct Case {
            int channel, volumeValue, panValue, option;  // state indexes; option index
            std::int32_t stateVolume, percent;
            int expected;
        };
        const Case cases[] = {
            {0, 20, 100, 6, 80, 50, 40},            // music
            {9, 29, 109, 6, 0x8000 | 60, 100, 60},  // the loop bit is not volume
            {11, 40, 80, 8, 100, 30, 30},           // voice
            {20, 49, 89, 8, 0x7FFF, 100, 100},      // kept to 100
            {21, 30, 90, 7, 50, 0x7FFFFFFF, 100},   // no overflow
            {30, 39, 99, 7, 50, -20, 0},            // kept to 0
        };
        // One pan preset per case, read by PanPreset as the same value the channel must hold;
        // PanPreset must accept each of them.
        const int presets[] = {0, 1, -1, 2, -2, 0};
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            state.SetValue(c.volumeValue, c.stateVolume);
            state.SetValue(c.panValue, presets[i]);
            options.SetSaved(c.option, c.percent);
            game.ApplyVolumes();
            EXPECT_EQ(sound.GetStoredVolume(c.channel), CSoundManager::VolumeCurve(c.expected)) << c.channel;
            LONG pan = 0;
            ASSERT_TRUE(CSoundManager::PanPreset(presets[i], pan));
            EXPECT_EQ(sound.GetPan(c.channel), pan) << c.channel;
        }
        // System channels take the options' percentages as they are; the
        // working variant reads the working copy.
        options.SetSaved(6, 70);
        options.SetSaved(8, 20);
        options.SetSaved(7, 150);
        // The working copy of option 6 differs from the saved one, so ApplyVolumes must ignore it
        // (channel 31 gets 70) and ApplyWorkingVolumes must use it (channel 31 gets 10).
        options.SetWorking(6, 10);
        game.ApplyVolumes();
        for (int ch : {31, 35}) EXPECT_EQ(sound.GetStoredVolume(ch), CSoundManager::VolumeCurve(70)) << ch;
        for (int ch : {36, 40}) EXPECT_EQ(sound.GetStoredVolume(ch), CSoundManager::VolumeCurve(20)) << ch;
        for (int ch : {41, 50}) EXPECT_EQ(sound.GetStoredVolume(ch), CSoundManager::VolumeCurve(100)) << ch;
        // Channels 10 and 51 lie outside the system groups, so their directly set volumes must
        // survive ApplyWorkingVolumes.
        sound.SetVolume(10, 33);
        sound.SetVolume(51, 44);
        game.ApplyWorkingVolumes();
        EXPECT_EQ(sound.GetStoredVolume(31), CSoundManager::VolumeCurve(10));
        EXPECT_EQ(sound.GetStoredVolume(10), CSoundManager::VolumeCurve(33));  // untouched
        EXPECT_EQ(sound.GetStoredVolume(51), CSoundManager::VolumeCurve(44));
    });
}

TEST(GameApp, TheDisplayModeOptionIsAppliedAndReplacedByTheModeReached) {
    struct Case {
        std::int32_t option;
        int expected;
    };
    // Only 0, 16, 24 and 32 map to themselves; any other option value, such as 8, 1 or -32, gives
    // 0.
    for (const Case& c : {Case{0, 0}, Case{16, 16}, Case{24, 24}, Case{32, 32}, Case{8, 0}, Case{1, 0}, Case{-32, 0}})
        EXPECT_EQ(DisplayModeOfOption(c.option), c.expected) << c.option;
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CSystemConfig& options = *r.Game().GetSystemConfig();
        options.SetSaved(0, 16);
        r.Game().ApplyVolumes();
        EXPECT_EQ(r.Game().GetScreen()->GetMode(), 16);
        // The working copy's volumes leave the display alone.
        options.SetWorking(0, 0);
        r.Game().ApplyWorkingVolumes();
        EXPECT_EQ(r.Game().GetScreen()->GetMode(), 16);
        EXPECT_EQ(options.GetSaved(0), 16);
        EXPECT_EQ(options.GetWorking(0), 0);
        // The invalid option 7 gives mode 0, and the mode reached is written back to both the
        // saved and the working copies.
        options.SetSaved(0, 7);
        r.Game().ApplyVolumes();
        EXPECT_EQ(r.Game().GetScreen()->GetMode(), 0);
        EXPECT_EQ(options.GetSaved(0), 0);
        EXPECT_EQ(options.GetWorking(0), 0);
    });
}

TEST(GameApp, TheVoiceHeroineIsTheOptionWhenSheIsUnlocked) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        CSystemConfig& options = *r.Game().GetSystemConfig();
        // The value 5 counts as unlocked just as 1 does.
        globals.Set(995, 1);   // heroine 2
        globals.Set(1043, 5);  // heroine 5
        struct Case {
            std::int32_t option;
            int expected;
        };
        // The option is returned only for a heroine whose global is set; 1, 3, 6 and -1 give 0.
        for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 0}, Case{5, 5}, Case{6, 0}, Case{-1, 0}}) {
            options.SetSaved(20, c.option);
            EXPECT_EQ(r.Game().GetVoiceHeroine(), c.expected) << c.option;
        }
    });
}

// Each case sets a mode, optionally minimises, and sends one WM_SYSCOMMAND. The low four bits of
// the command are ignored, so SC_MAXIMIZE|0xF acts as SC_MAXIMIZE. Maximise from window mode goes
// to the desktop depth, restore from full screen goes to 0, and every other case is left
// unhandled.
TEST(GameApp, TheWindowHookSwitchesBetweenWindowAndFullScreen) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGameApp& game = r.Game();
        const int desktop = Headless().GetDesktopDepth();
        struct Case {
            int mode;  // before
            bool minimised;
            WPARAM command;
            int after;
            LRESULT handled;
        };
        const Case cases[] = {
            {0, false, SC_MAXIMIZE, desktop, 1},  {0, false, SC_MAXIMIZE | 0xF, desktop, 1},
            {16, false, SC_MAXIMIZE, 16, 0},      {16, false, SC_RESTORE, 0, 1},
            {32, false, SC_RESTORE | 0x2, 0, 1},  {0, false, SC_RESTORE, 0, 0},
            {16, true, SC_RESTORE, 16, 0},        {16, false, SC_MINIMIZE, 16, 0},
            {0, false, SC_CLOSE, 0, 0},
        };
        for (const Case& c : cases) {
            game.GetScreen()->SetMode(c.mode);
            r.Frame();
            ASSERT_EQ(game.GetScreen()->GetMode(), c.mode);
            if (c.minimised) {
                Headless().Iconify(true);
                r.Frame();
            }
            // The value -5 marks the option, so the test can tell whether the hook wrote the new
            // mode to it (handled) or left it alone.
            game.GetSystemConfig()->SetSaved(0, -5);
            // (Minimising leaves full screen by itself; the hook then leaves it alone.)
            const int before = game.GetScreen()->GetMode();
            EXPECT_EQ(game.OnMessage(r.GetHWnd(), WM_SYSCOMMAND, c.command, 0), c.handled) << std::hex << c.command;
            EXPECT_EQ(game.GetScreen()->GetMode(), c.handled ? c.after : before)
                << std::hex << c.command << " from " << std::dec << c.mode;
            EXPECT_EQ(game.GetSystemConfig()->GetSaved(0), c.handled ? c.after : -5);
            if (c.handled) {
                EXPECT_EQ(game.GetSystemConfig()->GetWorking(0), c.after);
            }
            if (c.minimised) {
                Headless().Iconify(false);
                r.Frame(3);
            }
        }
        // The menu: "終了" asks to close (the question follows), the settings
        // command opens the dialog; neither is consumed.
        GetHeadlessBackend()->ScriptMessageBox(IDNO);
        // The settings command returns 0, and the close question consumes the scripted no answer,
        // so no answer is left over and the game keeps running.
        EXPECT_EQ(game.OnMessage(r.GetHWnd(), WM_COMMAND, 40002, 0), 0);
        r.Frame(3);
        EXPECT_FALSE(r.IsStopped());
        EXPECT_EQ(GetHeadlessBackend()->GetPendingMessageBoxAnswers(), 0u);
    });
}

TEST(GameApp, TheHeroineClickCounterStaysWithinZeroToTen) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        EXPECT_EQ(r.Game().GetHeroineClicks(), 0);
        for (int c : {3, 10}) {
            r.Game().SetHeroineClicks(c);
            EXPECT_EQ(r.Game().GetHeroineClicks(), c);
        }
        // Values outside 0..10 are clamped to the nearest end: 11 becomes 10 and -1 becomes 0.
        r.Game().SetHeroineClicks(11);
        EXPECT_EQ(r.Game().GetHeroineClicks(), 10);
        r.Game().SetHeroineClicks(-1);
        EXPECT_EQ(r.Game().GetHeroineClicks(), 0);
    });
}

TEST(GameApp, AfterTheDisplayIsLostTheFrameIsDrawnAndShownAgain) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        // After every display surface is lost, the next frames must rebuild them and present the
        // frame again.
        LoseAllDisplaySurfaces();
        r.Frame(5);
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(Headless().GetHostPicture(pixels, width, height));
        ASSERT_EQ(width * height, static_cast<int>(pixels.size()));
        // The card's frame colour, not black, at the picture's centre column near its bottom.
        EXPECT_NE(pixels[static_cast<std::size_t>((height - 8) * width + width / 2)] & 0xFFFFFFu, 0u);
        EXPECT_EQ(r.GetScreenId(), kScreenLogo);
    });
}
