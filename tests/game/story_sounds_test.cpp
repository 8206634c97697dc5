// The sample story is heard: each script starts the theme of its mood on the
// mood's music channel, a heroine's line speaks with her voice unless the
// options switch it off, and heroine events, training and endings ring an
// effect.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_script.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "tests/support/game_runner.h"
#include "tools/datagen/demo/story_sounds.h"

namespace {

using namespace demo::story_sounds;

constexpr int kVoiceChannel = 11;
constexpr int kFirstEffectChannel = 21;

}  // namespace

TEST(StorySounds, EachScriptHasTheMoodOfItsPlaceInTheStory) {
    struct Case {
        const char* path;
        EMood mood;
        int heroine;
    };
    const Case cases[] = {
        {"scr\\day_000\\day_000_003.txt", kDay, 0},      {"scr\\day_001\\day_001_002.txt", kDay, 0},
        {"scr\\day_001\\day_001_026.txt", kEvening, 0},  {"scr\\day_002\\day_002_011.txt", kEvening, 0},
        {"scr\\day_002\\day_002_010.txt", kDay, 0},      {"scr\\pr3\\pr3_001_002.txt", kTraining, 0},
        {"scr\\fuk\\fuk_d01_000.txt", kHeroine, 1},      {"scr\\mai\\mai_hl2_000.txt", kHeroine, 5},
        {"scr\\iho\\iho_sis_000.txt", kHeroine, 3},      {"scr\\end\\day_032_003.txt", kEnding, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoodOf(c.path), c.mood) << c.path;
        EXPECT_EQ(HeroineOf(c.path), c.heroine) << c.path;
    }
}

TEST(StorySounds, ScriptsPlayTheirThemeVoiceAndEffect) {
    struct Case {
        const char* script;
        EMood mood;
        int heroine;      // whose voice switch is set
        bool voiceOn;     // the switch
        bool effect;
    };
    const Case cases[] = {
        {"scr\\day_001\\day_001_002.txt", kDay, 0, true, false},
        {"scr\\day_001\\day_001_026.txt", kEvening, 0, true, false},
        {"scr\\pr2\\pr2_002_000.txt", kTraining, 0, true, true},
        {"scr\\fuk\\fuk_d01_000.txt", kHeroine, 1, true, true},
        {"scr\\nod\\nod_d01_000.txt", kHeroine, 2, false, true},
        {"scr\\crs\\crs_d01_000.txt", kHeroine, 4, true, true},
    };
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Frame(2);
        r.MoveMouse(320, 200);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame));
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        CAdvScene* adv = host->GetAdvScene();
        CSoundManager& sound = *r.Game().GetSoundManager();
        CSystemConfig& options = *r.Game().GetSystemConfig();
        options.SetSaved(CSystemConfig::kVoiceVolume, 100);
        for (const Case& c : cases) {
            adv->ResetScene();  // as the day schedule does between its parts
            for (int channel = 0; channel <= 30; ++channel) sound.StopChannel(channel);
            for (int h = 1; h <= 5; ++h) options.SetSaved(CSystemConfig::kVoiceFirst + h - 1, 1);
            if (c.heroine) options.SetSaved(CSystemConfig::kVoiceFirst + c.heroine - 1, c.voiceOn ? 1 : 0);
            StartSceneScript(*adv, c.script);
            host->RequestGameScene(kGameSceneAdventure);
            r.Frame(2);
            ASSERT_TRUE(r.FrameUntil([&] { return adv->IsMessageShown() && !adv->GetMessageText().IsBusy(); }, 200))
                << c.script;
            for (int mood = 0; mood < kMoodCount; ++mood)
                EXPECT_EQ(sound.IsPlaying(mood), mood == c.mood) << c.script << " channel " << mood;
            EXPECT_EQ(sound.IsPlaying(kVoiceChannel), c.heroine != 0 && c.voiceOn) << c.script;
            EXPECT_EQ(sound.IsPlaying(kFirstEffectChannel), c.effect) << c.script;
        }
    });
}
