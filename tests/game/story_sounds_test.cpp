// The sample story is heard: a script that begins a scene (or a replay)
// starts the theme of its mood on the mood's music channel, a heroine's line
// speaks with her voice unless the options switch it off, and a scene's first
// unvoiced line may ring an effect. The lines that follow keep the theme
// playing, a theme gives way to the next in an 800 ms cross-fade (as heard in
// the mix), and a loaded game sounds the theme of the scene it was saved in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "engine/sound_channel.h"
#include "engine/sound_manager.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "platform/headless/headless_audio.h"
#include "platform/system.h"
#include "tests/support/game_runner.h"
#include "tests/support/sound_kit.h"
#include "tools/datagen/demo/story_sounds.h"
#include "tools/datagen/demo/tunes.h"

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

// A theme started on its channel whose stream does not play yet: its refill
// thread decodes the start before the buffer runs (the write cursor leads the
// play cursor only while the buffer plays).
bool IsStarting(CSoundManager& sound, int channel) {
    CSoundChannel* c = sound.GetChannel(channel);
    DWORD play = 0, write = 0;
    return sound.IsPlaying(channel) && c && c->GetPosition(&play, &write) && play == write;
}

// Output frames mixed by the time t (ms) of the game's clock.
std::uint64_t MixFrames(DWORD t) { return std::uint64_t{t} * 441 / 10; }

// Runs frames as a player hears them: after each frame the mixer mixes the
// milliseconds that the frame took on the game's clock. A theme started in the
// frame is let play first, and the refill threads get a pass every few frames,
// so that what they decode stays ahead of what is mixed.
void HearFrames(CGameRunner& r, int frames) {
    CSoundManager& sound = *r.Game().GetSoundManager();
    for (int f = 0; f < frames; ++f) {
        const DWORD before = GetTickCount();
        r.Frame(1);
        const DWORD after = GetTickCount();
        for (int mood = 0; mood < kMoodCount; ++mood)
            for (int pass = 0; pass < 100 && IsStarting(sound, mood); ++pass) WaitRefillPasses(1);
        if (f % 4 == 0) WaitRefillPasses(1);
        GetHeadlessAudio()->Step(static_cast<DWORD>(MixFrames(after) - MixFrames(before)));
    }
}

// How loud a theme is in a mix (interleaved stereo at 44,100 Hz), every 20 ms:
// the weaker of the two tones of its drone, which no other theme sounds (each
// at least 44 Hz from every tone of another theme), over 100 ms with a Hann
// window.
constexpr std::size_t kHop = 882, kSpan = 4410;
constexpr double kHopSeconds = 0.02;

std::vector<double> ThemeLevels(const std::vector<std::int16_t>& mix, double a, double b) {
    std::vector<double> left;
    for (std::size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
    const std::vector<double> window = HannWindow(kSpan);
    std::vector<double> levels;
    for (std::size_t begin = 0; begin + kSpan <= left.size(); begin += kHop)
        levels.push_back(std::min(ToneLevel(left, 44100, begin, window, a), ToneLevel(left, 44100, begin, window, b)));
    return levels;
}

// The median of levels[from, to).
double Median(const std::vector<double>& levels, std::size_t from, std::size_t to) {
    std::vector<double> part(levels.begin() + static_cast<std::ptrdiff_t>(from),
                             levels.begin() + static_cast<std::ptrdiff_t>(to));
    std::sort(part.begin(), part.end());
    return part.empty() ? 0 : part[part.size() / 2];
}

// The first index from from on (below size) where holds(i); size when none.
template <typename F>
std::size_t FirstFrom(std::size_t from, std::size_t size, F holds) {
    while (from < size && !holds(from)) ++from;
    return from;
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
        // The mood changes: the interlude takes over (the cross-fade as heard
        // is the next test's).
        r.ClickAt(320, 200);
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_003.txt"));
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

// The day theme gives way to the interlude as the fourth line begins, heard
// in the mix: the old theme falls as the new one rises, both in the same
// 0.8 s, and together they never fall more than 12 dB below the level.
TEST(StorySounds, AThemeGivesWayToTheNextInAnEightHundredMillisecondCrossFade) {
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Game().GetGameState()->Reset();
        CAdvScene* adv = StartGame(r);
        ASSERT_NE(adv, nullptr);
        ASSERT_TRUE(ReadOnTo(r, *adv, "scr\\day_000\\day_000_002.txt"));
        r.Frame(60);  // the day theme stands at its level
        CHeadlessAudio& audio = *GetHeadlessAudio();
        audio.StartCapture();
        HearFrames(r, 15);
        r.ClickAt(320, 200);
        HearFrames(r, 75);
        const std::vector<std::int16_t> mix = audio.StopCapture();
        EXPECT_EQ(r.Game().GetGameState()->GetText(CAdvScene::kSlotScript), "scr\\day_000\\day_000_003.txt");

        double dayHz[2] = {}, interludeHz[2] = {};
        ASSERT_TRUE(demo::TuneDrone(demo::StoryTune(kDay), dayHz));
        ASSERT_TRUE(demo::TuneDrone(demo::StoryTune(kInterlude), interludeHz));
        const std::vector<double> day = ThemeLevels(mix, dayHz[0], dayHz[1]);
        const std::vector<double> interlude = ThemeLevels(mix, interludeHz[0], interludeHz[1]);
        const std::size_t n = day.size();
        ASSERT_GT(n, 120u);
        const double level[2] = {Median(day, 0, 15), Median(interlude, n - 25, n)};
        ASSERT_GT(level[0], 300) << "the day theme is not heard";
        ASSERT_GT(level[1], 300) << "the interlude is not heard";
        auto db = [&](double v, int theme) { return 20 * std::log10(std::max(v, 1e-9) / level[theme]); };
        // The old theme begins to fall (1 dB down) and is gone (20 dB down);
        // the new one is heard (20 dB down) and reaches its level (1 dB down).
        const std::size_t fall = FirstFrom(0, n, [&](std::size_t i) { return db(day[i], 0) < -1; });
        const std::size_t gone = FirstFrom(fall, n, [&](std::size_t i) { return db(day[i], 0) < -20; });
        const std::size_t heard = FirstFrom(0, n, [&](std::size_t i) { return db(interlude[i], 1) > -20; });
        const std::size_t risen = FirstFrom(heard, n, [&](std::size_t i) { return db(interlude[i], 1) > -1; });
        ASSERT_LT(risen, n);
        const double change = static_cast<double>(risen - fall) * kHopSeconds;
        EXPECT_GE(change, 0.6);
        EXPECT_LE(change, 1.0) << "the change takes " << change << " s";
        EXPECT_LE(static_cast<double>(gone - fall) * kHopSeconds, 0.7) << "the old theme falls too slowly";
        EXPECT_LT(heard, gone) << "the new theme begins only once the old one has gone";
        double dip = 0;
        for (std::size_t i = fall; i <= risen; ++i) {
            const double d = day[i] / level[0], in = interlude[i] / level[1];
            dip = std::min(dip, 10 * std::log10(d * d + in * in));
        }
        EXPECT_GE(dip, -12) << "the themes together fall to " << dip << " dB";
        for (std::size_t i = risen; i < n; ++i) {
            ASSERT_LT(db(day[i], 0), -20) << "the day theme comes back at " << i;
            ASSERT_GT(db(interlude[i], 1), -3) << "the interlude falls at " << i;
        }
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
            // At least 40 frames, and on until the new line has typed in whole.
            for (int frame = 0; frame < 40 || !adv->IsMessageShown() || adv->GetMessageText().IsBusy(); ++frame) {
                ASSERT_LT(frame, 200) << "line " << line;
                r.Frame(1);
                ASSERT_TRUE(adv->GetFrameBars().IsShown()) << "line " << line << " frame " << frame;
                if (frame == 4 && line == 3) r.SaveFrame("story_window_between_lines");
            }
            EXPECT_NE(r.Game().GetGameState()->GetText(CAdvScene::kSlotScript), before) << "line " << line;
            EXPECT_TRUE(adv->IsMessageShown()) << "line " << line;
        }
    });
}
