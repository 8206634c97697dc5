/*
 * Tests the options page that a mode menu opens on kScreenOptions. Pure checks cover the slider's
 * pointer-to-value and value-to-knob arithmetic. Runner tests open the page and switch among its
 * panels: kind 0 display, 2 sound and 3 voice, as asserted, plus panel 1. They check that buttons
 * and sliders edit only the system config's working copy. Confirm must copy it to the saved copy,
 * write save/cfg.sav and apply the display mode, while Back and Defaults leave the saved copy
 * alone. A write that cannot be made must raise a warning message box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_window_system.h"
#include "screens/mode_menu.h"
#include "screens/options_page.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace {

CModeMenu* Menu(CGameRunner& r) { return dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene()); }

// Returns null if the screen does not appear within the wait or its page is not a config scene.
// Otherwise the page is returned after 35 more frames.
CConfigScene* Open(CGameRunner& r) {
    r.Switcher().CallScene(kScreenOptions);
    if (!r.WaitForScreen(kScreenOptions, 10)) return nullptr;
    r.Frame(35);
    CModeMenu* menu = Menu(r);
    return menu ? dynamic_cast<CConfigScene*>(menu->GetPage()) : nullptr;
}

// A confirm or back button's click as the button reports it.
void Press(CConfigScene& page, int button) {
    page.OnButtonClick(button);
    page.OnButtonClickDone(button);
}

}  // namespace

// Each case pairs a pointer x with the value expected on a bar at 45 with width 336. 38 is the
// first x to give 0, 53 the first to give 5, and 373 the first past the right end to give -1.
TEST(OptionsPage, SliderPositionsGiveValuesInStepsOfFive) {
    const struct {
        int x, value;
    } cases[] = {{37, -1}, {38, 0}, {52, 0}, {53, 5}, {205, 50}, {365, 100}, {372, 100}, {373, -1}, {381, -1}};
    for (const auto& c : cases) EXPECT_EQ(ConfigSliderValue(c.x, 45, 336), c.value) << c.x;
    // The knob sits at left + value × 16 / 5, so 41 + 50 × 16 / 5 = 201. The result is held
    // between left and left + 320.
    EXPECT_EQ(ConfigKnobX(41, 50), 201);
    // Values from a damaged file stay on the bar.
    EXPECT_EQ(ConfigKnobX(41, -20), 41);
    EXPECT_EQ(ConfigKnobX(28, 1000), 28 + 320);
}

TEST(OptionsPage, PanelsShowTheWorkingCopyAndSlidersFollowThePointer) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        // A saved mode of 24 lights buttons 0 and 3, full screen and 24 bits. Effects value 0
        // leaves button 5 off and button 6 on.
        config.SetSaved(CSystemConfig::kDisplayMode, 24);
        config.SetSaved(CSystemConfig::kScreenEffects, 0);
        CConfigScene* page = Open(r);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetPanel(), nullptr);
        CConfigPage& display = *page->GetPanel();
        EXPECT_EQ(display.GetKind(), 0);
        // 24 bits: the full-screen button and the 24-bit one.
        for (int b = 0; b <= 4; ++b) EXPECT_EQ(display.GetButton(b).IsOn(), b == 0 || b == 3) << b;
        EXPECT_FALSE(display.GetButton(5).IsOn());
        EXPECT_TRUE(display.GetButton(6).IsOn());
        r.SaveFrame("options_display");

        // A click on the window button sets value 0 to 0 in the working copy only.
        r.ClickAt(176 + 20, 130 + 10);
        ASSERT_TRUE(r.FrameUntil([&] { return config.GetWorking(CSystemConfig::kDisplayMode) == 0; }, 5));
        // The saved copy keeps 24 until Confirm.
        EXPECT_EQ(config.GetSaved(CSystemConfig::kDisplayMode), 24);
        EXPECT_TRUE(display.GetButton(1).IsOn());
        EXPECT_FALSE(display.GetButton(0).IsOn());
        r.Frame(8);

        // Panel 2 is the sound panel with three sliders; the one on row y 220 drives kSoundVolume
        // and its knob has index 1.
        page->SelectPanel(2, false);
        CConfigPage& sound = *page->GetPanel();
        ASSERT_EQ(sound.GetKind(), 2);
        ASSERT_EQ(sound.GetSliderCount(), 3);
        // The effects slider: left end, a middle step, right end, beyond.
        const struct {
            int x, value;
        } drags[] = {{40, 0}, {45 - 8 + 16 * 8, 40}, {45 - 8 + 16 * 20, 100}, {45 - 8 + 16 * 21 - 1, 100}, {45 - 8 + 16 * 21, 100}};
        for (const auto& d : drags) {
            r.ClickAt(d.x, 220);
            r.Frame(10);
            EXPECT_EQ(config.GetWorking(CSystemConfig::kSoundVolume), d.value) << d.x;
        }
        int x = 0, y = 0;
        sound.GetKnob(1).GetPosition(x, y);
        // 41 + 100 × 16 / 5 = 361, the right end for a value of 100.
        EXPECT_EQ(x, 41 + 100 * 16 / 5);
        EXPECT_EQ(y, 230);
        r.SaveFrame("options_sound");
        page->SelectPanel(1, false);
        r.SaveFrame("options_text");
    });
}

// In window mode the depth row lights the desktop's depth, as the other rows
// light their values; a depth picked lights that depth and full screen.
TEST(OptionsPage, TheDepthRowLightsTheDepthInEffect) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        // The cases rely on a window-mode start and a 32-bit desktop, which is why the 32-bit
        // button is lit in window mode.
        ASSERT_EQ(config.GetSaved(CSystemConfig::kDisplayMode), 0);
        ASSERT_EQ(r.Game().GetScreen()->GetChangeDisplay()->GetDesktopDepth(), 32);
        CConfigScene* page = Open(r);
        ASSERT_NE(page, nullptr);
        CConfigPage& display = *page->GetPanel();
        ASSERT_EQ(display.GetKind(), 0);
        struct Case {
            int clickX, clickY;  // a button of the first two rows, or none
            int mode;
            bool lit[5];  // full screen, window, 16, 24, 32 bits
        };
        // The cases run in order on one page: no click, then the 16-bit button, then the window
        // button, then the 24-bit button. Each case gives the mode its click sets and which of the
        // five buttons must be lit afterwards.
        constexpr Case kCases[] = {
            {-1, -1, 0, {false, true, false, false, true}},
            {32 + 20, 202 + 10, 16, {true, false, true, false, false}},
            {176 + 20, 130 + 10, 0, {false, true, false, false, true}},
            {176 + 20, 202 + 10, 24, {true, false, false, true, false}},
        };
        for (const Case& c : kCases) {
            if (c.clickX >= 0) {
                r.ClickAt(c.clickX, c.clickY);
                ASSERT_TRUE(r.FrameUntil([&] { return config.GetWorking(CSystemConfig::kDisplayMode) == c.mode; }, 5));
                r.Frame(8);
            }
            for (int b = 0; b <= 4; ++b) EXPECT_EQ(display.GetButton(b).IsOn(), c.lit[b]) << c.mode << " button " << b;
            if (c.clickX < 0) r.SaveFrame("options_window_mode");
        }
    });
}

TEST(OptionsPage, ConfirmKeepsAllButTheCompletionFlagsAndWritesTheFile) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        // A saved 4 in value 23 before the page opens lets the test see Confirm leave it alone.
        config.SetSaved(23, 4);
        CConfigScene* page = Open(r);
        ASSERT_NE(page, nullptr);
        // Every working value is made distinct, 1000 + i, so each saved value can be matched to
        // its own index.
        for (int i = 0; i < CSystemConfig::kCount; ++i) config.SetWorking(i, 1000 + i);
        Press(*page, CConfigScene::kConfirm);
        for (int i = 0; i < CSystemConfig::kCount; ++i) {
            if (i == 23 || i == 24) continue;
            // The display mode is applied as it is confirmed: the headless
            // screen reaches none of these values and falls back.
            if (i == CSystemConfig::kDisplayMode) continue;
            EXPECT_EQ(config.GetSaved(i), 1000 + i) << i;
        }
        EXPECT_EQ(config.GetSaved(23), 4);
        std::ifstream file(std::filesystem::path(r.Folder().GetPath()) / "save" / "cfg.sav", std::ios::binary);
        ASSERT_TRUE(file);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The file holds 200 bytes, and value i starts at offset 4 × i, low byte first. Value 7
        // reads 1007 from bytes 28 and 29, and value 23 reads 4 at byte 92.
        ASSERT_EQ(bytes.size(), 200u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 7]) | (static_cast<unsigned char>(bytes[4 * 7 + 1]) << 8), 1007);
        EXPECT_EQ(bytes[4 * 23], 4);
        // Confirm also closes the page.
        ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenOptions; }, 10));
    });
}

TEST(OptionsPage, DefaultsThenBackChangesNothingAndAFailedWriteIsReported) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        config.SetSaved(CSystemConfig::kMusicVolume, 35);
        config.SetSaved(CSystemConfig::kTextSpeed, 0);
        CConfigScene* page = Open(r);
        ASSERT_NE(page, nullptr);
        // Defaults resets the working copy on the click alone; Back then leaves the saved values
        // 35 and 0 in place.
        page->OnButtonClick(CConfigScene::kDefaults);
        EXPECT_EQ(config.GetWorking(CSystemConfig::kMusicVolume), CSystemConfig::GetDefault(CSystemConfig::kMusicVolume));
        Press(*page, CConfigScene::kBack);
        ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenOptions; }, 10));
        EXPECT_EQ(config.GetSaved(CSystemConfig::kMusicVolume), 35);
        EXPECT_EQ(config.GetSaved(CSystemConfig::kTextSpeed), 0);

        // A folder where the file belongs: confirm warns instead of failing silently.
        const auto blocker = std::filesystem::path(r.Folder().GetPath()) / "save" / "cfg.sav";
        // A directory at the file's path makes the write of cfg.sav fail.
        std::filesystem::remove_all(blocker);
        std::filesystem::create_directories(blocker);
        GetHeadlessBackend()->ClearMessageBoxes();
        page = Open(r);
        ASSERT_NE(page, nullptr);
        // The scripted IDOK answers the one warning box the failed write must raise; the box text
        // must also contain the file's path.
        GetHeadlessBackend()->ScriptMessageBox(IDOK);
        Press(*page, CConfigScene::kConfirm);
        const auto boxes = GetHeadlessBackend()->GetMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        // The box text is Shift-JIS, so it is converted to UTF-8 before the search for the
        // full-width colon.
        EXPECT_NE(SjisToUtf8(boxes[0].text).find("warning："), std::string::npos);
        EXPECT_NE(boxes[0].text.find("save\\cfg.sav"), std::string::npos);
        std::filesystem::remove_all(blocker);
    });
}

TEST(OptionsPage, SystemVoiceButtonsFollowTheUnlocks) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGlobalVariables& globals = *r.Game().GetGlobalVariables();
        // The five unlock globals are 16 apart, 979 + 16 × (k − 1) for heroine k, so 979, 995,
        // 1011, 1027 and 1043; only heroines 1 and 4 are unlocked.
        for (int k = 1; k <= 5; ++k) globals.Set(979 + 16 * (k - 1), k == 1 || k == 4 ? 1 : 0);
        // With all five switch flags cleared, buttons 5 and 6 start disabled.
        for (int index : {1059, 1064, 1069, 1070, 1079}) globals.Set(index, 0);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        // Button b stands for heroine b + 1, so a saved 4 lights button 3, and only buttons 0 and
        // 3 are enabled.
        config.SetSaved(CSystemConfig::kVoiceHeroine, 4);
        CConfigScene* page = Open(r);
        ASSERT_NE(page, nullptr);
        page->SelectPanel(3, false);
        CConfigPage& voice = *page->GetPanel();
        ASSERT_EQ(voice.GetKind(), 3);
        const int disabled[7] = {0, 1, 1, 0, 1, 1, 1};
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(voice.GetButton(b).GetState() == CButton::kDisabled, disabled[b] == 1) << b;
        EXPECT_TRUE(voice.GetButton(3).IsOn());
        EXPECT_FALSE(voice.GetButton(0).IsOn());
        r.SaveFrame("options_voice");

        // A locked heroine's button cannot be chosen; heroine 1's can.
        r.ClickAt(120 + 20, 130 + 10);
        // The click at x 120 hit button 1, which belongs to locked heroine 2, so the working value
        // is still 4.
        r.Frame(3);
        EXPECT_EQ(config.GetWorking(CSystemConfig::kVoiceHeroine), 4);
        r.Frame(6);
        r.ClickAt(32 + 20, 130 + 10);
        ASSERT_TRUE(r.FrameUntil([&] { return config.GetWorking(CSystemConfig::kVoiceHeroine) == 1; }, 5));
        EXPECT_TRUE(voice.GetButton(0).IsOn());
        EXPECT_FALSE(voice.GetButton(3).IsOn());
        // Switching it off leaves no heroine.
        r.Frame(8);
        r.ClickAt(32 + 20, 130 + 10);
        ASSERT_TRUE(r.FrameUntil([&] { return config.GetWorking(CSystemConfig::kVoiceHeroine) == 0; }, 5));
        // After Restore, working value 0 lights none of the five heroine buttons.
        voice.Restore(nullptr);
        for (int b = 0; b < 5; ++b) EXPECT_FALSE(voice.GetButton(b).IsOn()) << b;

        // Any of the five switch flags enables the two mode buttons.
        globals.Set(1070, 1);
        voice.Restore(nullptr);
        // Setting one flag, 1070, is enough to enable both mode buttons.
        EXPECT_NE(voice.GetButton(5).GetState(), CButton::kDisabled);
        EXPECT_NE(voice.GetButton(6).GetState(), CButton::kDisabled);
    });
}

TEST(OptionsPage, TestSoundsPlayWhileTheirTogglesAreOnAndStopWithThePanel) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CConfigScene* page = Open(r);
        ASSERT_NE(page, nullptr);
        page->SelectPanel(2, false);
        CConfigPage& panel = *page->GetPanel();
        CSoundManager& sound = *r.Game().GetSoundManager();
        CSystemConfig& config = *r.Game().GetSystemConfig();
        // Toggle b switches on through a click and off through the next.
        const int channels[3] = {31, 46, 37};
        // Toggles 0, 1 and 2 play on channels 31, 46 and 37. A click starts a toggle's channel,
        // and the click-done call stops it, as toggle 1 shows.
        for (int b = 0; b < 3; ++b) {
            panel.OnButtonClick(b);
            EXPECT_TRUE(sound.IsPlaying(channels[b])) << b;
        }
        panel.OnButtonClickDone(1);
        EXPECT_FALSE(sound.IsPlaying(46));
        // A speaker toggle sets its value on and off.
        panel.OnButtonClick(5);
        // Toggle 5 writes working value 11 itself: 1 on the click, 0 on the click-done.
        EXPECT_EQ(config.GetWorking(11), 1);
        EXPECT_TRUE(panel.GetButton(5).IsOn());
        panel.OnButtonClickDone(5);
        EXPECT_EQ(config.GetWorking(11), 0);
        // Another panel ends the test sounds.
        page->SelectPanel(0, false);
        // Channel 46 was already stopped; the panel switch must stop the other two.
        EXPECT_FALSE(sound.IsPlaying(31));
        EXPECT_FALSE(sound.IsPlaying(37));
    });
}

// The sound panel applies the working volumes and nothing else: a full-screen
// depth picked before it is applied and stored only when confirmed, and Back
// leaves the display as it was.
TEST(OptionsPage, ADisplayModeIsAppliedOnConfirmAndBackDropsIt) {
    // Runs once with Back and once with Confirm, each on a fresh runner. Each run sets the screen
    // back to mode 0 at its end.
    for (bool confirm : {false, true}) {
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            // Offering 16, 24 and 32 bits lets the 16-bit mode actually be set when it is
            // confirmed.
            Headless().SetOfferedDepths({16, 24, 32});
            r.Frame(2);
            CSystemConfig& config = *r.Game().GetSystemConfig();
            ASSERT_EQ(r.Game().GetScreen()->GetMode(), 0);
            CConfigScene* page = Open(r);
            ASSERT_NE(page, nullptr);
            config.SetWorking(CSystemConfig::kDisplayMode, 16);  // as the 16-bit button does
            page->SelectPanel(2, false);
            r.Frame(3);
            // Switching panels with a new depth in the working copy must change neither the screen
            // nor the saved mode.
            EXPECT_EQ(r.Game().GetScreen()->GetMode(), 0) << confirm;
            EXPECT_EQ(config.GetSaved(CSystemConfig::kDisplayMode), 0) << confirm;
            Press(*page, confirm ? CConfigScene::kConfirm : CConfigScene::kBack);
            ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenOptions; }, 10));
            r.Frame(2);
            // Only Confirm leaves the screen and the saved value at 16; Back leaves both at 0.
            const int expected = confirm ? 16 : 0;
            EXPECT_EQ(r.Game().GetScreen()->GetMode(), expected) << confirm;
            EXPECT_EQ(config.GetSaved(CSystemConfig::kDisplayMode), expected) << confirm;
            r.Game().GetScreen()->SetMode(0);
        });
    }
}
