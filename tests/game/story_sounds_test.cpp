// The sample story is heard: a script that begins a scene (or a replay)
// starts the theme of its mood on the mood's music channel, a heroine's line
// speaks with her voice unless the options switch it off, and a scene's first
// unvoiced line may ring an effect. The lines that follow keep the theme
// playing, and a loaded game sounds the theme of the scene it was saved in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "engine/sound_manager.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "tests/support/game_runner.h"
#include "tools/datagen/demo/story_sounds.h"

namespace {

using namespace demo::story_sounds;

constexpr int kVoiceChannel = 11;
constexpr int kFirstEffectChannel = 21;
// A channel that fades in starts near silence (hundredths of a decibel).
constexpr LONG kFadingIn = -3000;

CAdvScene* StartGame(CGameRunner& r) {
    r.Frame(2);
    r.MoveMouse(320, 200);
    r.Switcher().RequestScene(kScreenGame);
    if (!r.WaitForScreen(kScreenGame)) return nullptr;
    CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
    return host ? host->GetAdvScene() : nullptr;
}

bool WaitForLine(CGameRunner& r, CAdvScene& adv) {
    return r.FrameUntil([&] { return adv.IsMessageShown() && !adv.GetMessageText().IsBusy(); }, 200);
}

// Clicks on through the story until the script at path shows its line.
bool ReadOnTo(CGameRunner& r, CAdvScene& adv, const std::string& path) {
    for (int click = 0; click < 20; ++click) {
        if (!WaitForLine(r, adv)) return false;
        if (r.Game().GetGameState()->GetText(CAdvScene::kSlotScript) == path) return true;
        r.ClickAt(320, 200);
        r.Frame(3);
    }
    return false;
}

std::vector<int> ThemesPlaying(CSoundManager& sound) {
    std::vector<int> playing;
    for (int mood = 0; mood < kMoodCount; ++mood)
        if (sound.IsPlaying(mood)) playing.push_back(mood);
    return playing;
}

}  // namespace

TEST(StorySounds, AScriptThatBeginsASceneStartsItsThemeVoiceAndEffect) {
    struct Case {
        const char* script;
        int mood;
        int heroine;  // whose voice switch is set
        bool voiceOn;  // the switch
        bool voice;
        bool effect;
    };
    const Case cases[] = {
        {"scr\\day_001\\day_001_000.txt", kDay, 0, true, false, false},
        {"scr\\day_000\\day_000_003.txt", kInterlude, 0, true, false, false},  // a replay's first script
        {"scr\\pr2\\pr2_002_000.txt", kTraining, 0, true, false, true},
        {"scr\\fuk\\fuk_sl2_000.txt", kEvening, 0, true, false, true},  // an event's lead-in
        {"scr\\fuk\\fuk_sl2_001.txt", kHeroine, 1, true, true, false},  // the event, as its replay begins
        {"scr\\nod\\nod_d01_000.txt", kHeroine, 2, false, false, false},
        {"scr\\crs\\crs_d01_000.txt", kHeroine, 4, true, true, false},
        {"scr\\end\\day_032_003.txt", kEnding, 0, true, false, true},
    };
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        CAdvScene* adv = StartGame(r);
        ASSERT_NE(adv, nullptr);
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        CSoundManager& sound = *r.Game().GetSoundManager();
        CSystemConfig& options = *r.Game().GetSystemConfig();
        options.SetSaved(CSystemConfig::kVoiceVolume, 100);
        for (const Case& c : cases) {
            adv->ResetScene();  // as the day schedule does between its scenes
            for (int channel = 0; channel <= 30; ++channel) sound.StopChannel(channel);
            for (int h = 1; h <= 5; ++h) options.SetSaved(CSystemConfig::kVoiceFirst + h - 1, 1);
            if (c.heroine) options.SetSaved(CSystemConfig::kVoiceFirst + c.heroine - 1, c.voiceOn ? 1 : 0);
            StartSceneScript(*adv, c.script);
            host->RequestGameScene(kGameSceneAdventure);
            r.Frame(2);
            ASSERT_TRUE(WaitForLine(r, *adv)) << c.script;
            EXPECT_EQ(ThemesPlaying(sound), std::vector<int>{c.mood}) << c.script;
            EXPECT_EQ(sound.IsPlaying(kVoiceChannel), c.voice) << c.script;
            EXPECT_EQ(sound.IsPlaying(kFirstEffectChannel), c.effect) << c.script;
        }
    });
}

TEST(StorySounds, TheLinesOfASceneKeepItsThemeAndALoadedGameSoundsTheThemeItWasSavedWith) {
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Game().GetGameState()->Reset();
        CAdvScene* adv = StartGame(r);
        ASSERT_NE(adv, nullptr);
        CSoundManager& sound = *r.Game().GetSoundManager();
        CGameState& live = *r.Game().GetGameState();
        // The new game's first line starts the day theme; the next two go on
        // with it as it plays (a restart would fade it in from silence).
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_000.txt"));
        r.Frame(60);
        const LONG level = sound.GetVolumeRaw(kDay);
        EXPECT_GT(level, kFadingIn);
        for (const char* next : {"scr\\day_000\\day_000_001.txt", "scr\\day_000\\day_000_002.txt"}) {
            r.ClickAt(320, 200);
            ASSERT_TRUE(ReadOnTo(r, *adv, next));
            EXPECT_EQ(ThemesPlaying(sound), std::vector<int>{kDay}) << next;
            EXPECT_EQ(sound.GetVolumeRaw(kDay), level) << next;
        }
        // The mood changes: the interlude fades in as the day theme fades out.
        r.ClickAt(320, 200);
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_003.txt"));
        EXPECT_TRUE(sound.IsPlaying(kInterlude));
        EXPECT_LT(sound.GetVolumeRaw(kInterlude), level);
        r.Frame(60);
        EXPECT_EQ(ThemesPlaying(sound), std::vector<int>{kInterlude});
        // Saved at the next line, which starts no theme of its own.
        r.ClickAt(320, 200);
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_004.txt"));
        const std::vector<std::uint8_t> saved = live.GetBlock();

        // Play goes elsewhere and the story's sounds stop; then the save is
        // loaded as the load page does.
        r.Switcher().RequestScene(kScreenMainMenu);
        ASSERT_TRUE(r.WaitForScreen(kScreenMainMenu));
        for (int channel = 0; channel <= 30; ++channel) sound.StopChannel(channel);
        live.SetBlock(saved.data(), saved.size());
        live.SetValue(127, 1);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame));
        r.Frame(5);
        EXPECT_EQ(live.GetText(CAdvScene::kSlotScript), "scr\\day_000\\day_000_004.txt");
        EXPECT_EQ(ThemesPlaying(sound), std::vector<int>{kInterlude});
        EXPECT_EQ(live.GetText(static_cast<int>(CAdvScene::kSlotMusic) + static_cast<int>(kInterlude)), "bgm\\story_interlude.ogg");
        // The loaded scene reads on with the theme it sounds.
        adv = CGameSceneHost::GetCurrentHost()->GetAdvScene();
        ASSERT_TRUE(WaitForLine(r, *adv));
        r.Frame(60);
        const LONG loaded = sound.GetVolumeRaw(kInterlude);
        r.ClickAt(320, 200);
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_005.txt"));
        EXPECT_EQ(ThemesPlaying(sound), std::vector<int>{kInterlude});
        EXPECT_EQ(sound.GetVolumeRaw(kInterlude), loaded);
    });
}

TEST(StorySounds, TheMessageWindowStaysUpFromLineToLine) {
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Game().GetGameState()->Reset();
        CAdvScene* adv = StartGame(r);
        ASSERT_NE(adv, nullptr);
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_000.txt"));
        // Six lines on, the fourth setting the interlude's background again:
        // the window never leaves, in any frame.
        for (int line = 1; line <= 6; ++line) {
            const std::string before = r.Game().GetGameState()->GetText(CAdvScene::kSlotScript);
            r.ClickAt(320, 200);
            for (int frame = 0; frame < 40; ++frame) {
                r.Frame(1);
                ASSERT_TRUE(adv->GetFrameBars().IsShown()) << "line " << line << " frame " << frame;
                if (frame == 4 && line == 3) r.SaveFrame("story_window_between_lines");
            }
            EXPECT_NE(r.Game().GetGameState()->GetText(CAdvScene::kSlotScript), before) << "line " << line;
            EXPECT_TRUE(adv->IsMessageShown()) << "line " << line;
        }
    });
}
