#include <gtest/gtest.h>

#include <set>

#include "engine/global_variables.h"
#include "engine/sound_channel.h"
#include "engine/sound_manager.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"
#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_window_system.h"
#include "platform/system.h"
#include "screens/mode_menu.h"
#include "screens/music_room.h"
#include "tests/support/game_runner.h"
#include "tests/support/sound_kit.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/galleries.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/sound_writer.h"
#include "tools/datagen/text_writer.h"
#include "game/game_app.h"
#include "game/view_table.h"

namespace {

CModeMenu* Menu(CGameRunner& r) { return dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene()); }

CMusicRoomScene* Room(CGameRunner& r) {
    CModeMenu* menu = Menu(r);
    return menu ? dynamic_cast<CMusicRoomScene*>(menu->GetPage()) : nullptr;
}

CMusicRoomScene* Open(CGameRunner& r) {
    r.Switcher().CallScene(kScreenMusicRoom);
    if (!r.WaitForScreen(kScreenMusicRoom, 10)) return nullptr;
    r.Frame(35);
    return Room(r);
}

// Reopens the page so that it reads the unlocks again.
CMusicRoomScene* Reopen(CGameRunner& r) {
    Menu(r)->CreateSubScreen(6);
    return Room(r);
}

// A track list of 20 rows, row t unlocked by the sample's music variable + t:
// the sample's short tracks first, the title music after them.
void WriteLongTrackList(CGameRunner& r) {
    std::string text;
    for (int t = 0; t < 20; ++t)
        text += std::to_string(demo::kDemoMusicVariable + t) + "," +
                (t > 0 && t < demo::kDemoMusicTracks ? demo::DemoMusicTrack(t) : std::string(kTitleMusic)) + "\n";
    ASSERT_TRUE(demo::WriteDataFile(r.Folder().GetPath(), kMusicViews, BuildDefinitionText(text)));
}

// The sample's tracks last half a minute; these two are replaced by tones of
// 1.5 s so that their end comes soon on the stepped mixer.
void WriteShortTracks(CGameRunner& r) {
    for (int t : {2, 3}) {
        const auto tone = ToneSamples(2, 22050, FramesForMs(22050, 1500), 220.0 * (t + 1), 6000);
        ASSERT_TRUE(
            demo::WriteDataFile(r.Folder().GetPath(), demo::DemoMusicTrack(t), OggVorbisFile(2, 22050, tone, 0.1f)));
    }
}

void Unlock(CGameRunner& r, std::initializer_list<int> tracks) {
    CGlobalVariables& globals = *r.Game().GetGlobalVariables();
    for (int t = 0; t < 20; ++t) globals.Set(demo::kDemoMusicVariable + t, 0);
    for (int t : tracks) globals.Set(demo::kDemoMusicVariable + t, 1);
}

}  // namespace

TEST(MusicRoom, TheTrackListKeepsSeventeenRowsAndOnlyUnlockedTracksCount) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CMusicRoomScene* room = Open(r);
        ASSERT_NE(room, nullptr);
        // The sample unlocks tracks 2 and 3; the title music unlocked itself.
        for (int t = 0; t < demo::kDemoMusicTracks; ++t) EXPECT_EQ(room->GetTrack(t).unlocked, t == 0 || t == 2 || t == 3);
        EXPECT_EQ(room->GetTrack(2).file, demo::DemoMusicTrack(2));
        EXPECT_FALSE(room->HasNoTrack());
        EXPECT_EQ(room->GetCurrent(), 0);
        EXPECT_TRUE(room->GetControl(CMusicRoomScene::kStop).IsOn());
        int x = 0, y = 0;
        room->GetTrackButton(1).GetPosition(x, y);
        EXPECT_EQ(x, 640);
        EXPECT_EQ(y, 480);
        r.SaveFrame("music_room");

        // Only locked rows: nothing to play; lines after the 17th are ignored.
        Unlock(r, {});
        room = Reopen(r);
        EXPECT_TRUE(room->HasNoTrack());
        room->Play();
        room->Next();
        EXPECT_FALSE(room->IsPlaying());
        EXPECT_EQ(room->GetCurrent(), 0);

        // Rows after the 17th have no button: unlocking one changes nothing.
        WriteLongTrackList(r);
        Unlock(r, {17, 18});
        room = Reopen(r);
        EXPECT_TRUE(room->HasNoTrack());
        Unlock(r, {16});
        room = Reopen(r);
        EXPECT_FALSE(room->HasNoTrack());
        EXPECT_EQ(room->GetCurrent(), 16);
        bool noTrack = false;
        EXPECT_FALSE(LoadMusicTracks("cfg\\missing_sound.txt", r.Game().GetGlobalVariables(), noTrack)[0].unlocked);
        EXPECT_TRUE(noTrack);
    });
}

TEST(MusicRoom, NextAndPreviousSkipLockedTracksWithAndWithoutShuffle) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        ASSERT_NE(Open(r), nullptr);
        WriteLongTrackList(r);
        Unlock(r, {1, 4, 9, 16});
        CMusicRoomScene* room = Reopen(r);
        EXPECT_EQ(room->GetCurrent(), 1);
        for (int expected : {4, 9, 16, 1, 4}) {
            room->Next();
            EXPECT_EQ(room->GetCurrent(), expected);
            EXPECT_TRUE(room->GetTrackButton(expected).IsOn());
        }
        for (int expected : {1, 16, 9, 4, 1}) {
            room->Previous();
            EXPECT_EQ(room->GetCurrent(), expected);
        }
        // Shuffled: every step lands on an unlocked track and a round visits them all.
        room->OnButtonClick(CMusicRoomScene::kShuffle);
        EXPECT_TRUE(room->IsShuffle());
        std::set<int> order(room->GetShuffleOrder().begin(), room->GetShuffleOrder().end());
        EXPECT_EQ(order.size(), static_cast<std::size_t>(kMusicTrackCount));
        std::set<int> seen;
        for (int i = 0; i < 4; ++i) {
            room->Next();
            seen.insert(room->GetCurrent());
            EXPECT_TRUE(room->GetTrack(room->GetCurrent()).unlocked);
        }
        EXPECT_EQ(seen, (std::set<int>{1, 4, 9, 16}));
        for (int i = 0; i < 4; ++i) {
            room->Previous();
            EXPECT_TRUE(room->GetTrack(room->GetCurrent()).unlocked);
        }
        // A single unlocked track is its own next and previous.
        Unlock(r, {5});
        room = Reopen(r);
        room->Next();
        EXPECT_EQ(room->GetCurrent(), 5);
        room->OnButtonClick(CMusicRoomScene::kShuffle);
        room->Previous();
        EXPECT_EQ(room->GetCurrent(), 5);
    });
}

TEST(MusicRoom, TheShuffleOrderStartsWithTheGivenTrackAndHoldsEachOnce) {
    for (std::uint32_t seed : {0u, 1u, 12345u}) {
        for (int first : {0, 7, 16}) {
            const auto order = BuildMusicShuffle(first, seed);
            EXPECT_EQ(order[0], first);
            EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), static_cast<std::size_t>(kMusicTrackCount));
        }
    }
    EXPECT_EQ(BuildMusicShuffle(3, 99), BuildMusicShuffle(3, 99));
}

TEST(MusicRoom, PlaysOnTheSteppedMixerRepeatsASingleTrackAndPauseKeepsANewChoiceSilent) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        ASSERT_NE(Open(r), nullptr);
        CSoundManager& sound = *r.Game().GetSoundManager();
        WriteShortTracks(r);
        Unlock(r, {2, 3});
        CMusicRoomScene* room = Reopen(r);
        EXPECT_EQ(room->GetCurrent(), 2);
        room->OnButtonClick(CMusicRoomScene::kPlay);
        EXPECT_TRUE(room->IsPlaying());
        EXPECT_TRUE(sound.IsPlaying(kMusicChannel));
        EXPECT_TRUE(room->GetControl(CMusicRoomScene::kPlay).IsOn());
        r.Frame(2);
        EXPECT_EQ(room->GetNowPlaying().GetAlpha(), 256);
        EXPECT_EQ(room->GetTitle(2).GetAlpha(), 256);
        EXPECT_EQ(room->GetTitle(3).GetAlpha(), 0);

        // The track ends on the mixer: the room moves on to the next one.
        ASSERT_TRUE(StepStream(2500, [&] { return !sound.IsPlaying(kMusicChannel); }) ||
                    !sound.IsPlaying(kMusicChannel));
        for (int i = 0; i < 20 && sound.IsPlaying(kMusicChannel); ++i) StepStream(200, [&] { return !sound.IsPlaying(kMusicChannel); });
        ASSERT_FALSE(sound.IsPlaying(kMusicChannel));
        r.Frame(1);
        EXPECT_EQ(room->GetCurrent(), 3);
        EXPECT_TRUE(sound.IsPlaying(kMusicChannel));

        // Paused, a chosen track is prepared silent; the pause's end starts it
        // from its beginning.
        room->OnButtonClick(CMusicRoomScene::kPause);
        EXPECT_TRUE(room->IsPaused());
        EXPECT_FALSE(sound.IsPlaying(kMusicChannel));
        room->SelectTrack(2);
        EXPECT_EQ(room->GetCurrent(), 2);
        EXPECT_FALSE(sound.IsPlaying(kMusicChannel));
        room->OnButtonClickDone(CMusicRoomScene::kPause);
        EXPECT_FALSE(room->IsPaused());
        EXPECT_TRUE(sound.IsPlaying(kMusicChannel));
        DWORD play = 1, write = 0;
        ASSERT_NE(sound.GetChannel(kMusicChannel), nullptr);
        sound.GetChannel(kMusicChannel)->GetPosition(&play, &write);
        EXPECT_EQ(play, 0u);

        // Repeat: the end plays the same track again.
        room->OnButtonClick(CMusicRoomScene::kRepeat);
        sound.HaltChannel(kMusicChannel);
        r.Frame(1);
        EXPECT_EQ(room->GetCurrent(), 2);
        EXPECT_TRUE(sound.IsPlaying(kMusicChannel));
        // One unlocked track without repeat: its end finds it again.
        room->OnButtonClickDone(CMusicRoomScene::kRepeat);
        Unlock(r, {3});
        room = Reopen(r);
        room->Play();
        sound.HaltChannel(kMusicChannel);
        r.Frame(1);
        EXPECT_EQ(room->GetCurrent(), 3);
        EXPECT_TRUE(sound.IsPlaying(kMusicChannel));
        room->Stop();
        EXPECT_FALSE(sound.IsPlaying(kMusicChannel));
        EXPECT_TRUE(room->GetControl(CMusicRoomScene::kStop).IsOn());
    });
}

// The sample's own tracks play on: three seconds after PLAY on track 3 the
// room still plays and shows track 3.
TEST(MusicRoom, PlayOnATrackKeepsThatTrackThroughThreeSecondsOfPlay) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        ASSERT_NE(Open(r), nullptr);
        CSoundManager& sound = *r.Game().GetSoundManager();
        CMusicRoomScene* room = Room(r);
        room->SelectTrack(3);
        room->OnButtonClick(CMusicRoomScene::kPlay);
        ASSERT_TRUE(sound.IsPlaying(kMusicChannel));
        // Each frame the mixer mixes the time the frame took on the game's
        // clock, a streaming track's refill thread getting a pass every few frames.
        for (int frame = 0; frame < 90; ++frame) {
            const DWORD before = GetTickCount();
            r.Frame(1);
            // A short track plays from memory and has no refill thread to wait for.
            if (frame % 4 == 0) GetAudioMixer().WaitCursorReads(GetAudioMixer().GetCursorReads() + 1, 200);
            GetHeadlessAudio()->Step((GetTickCount() - before) * 441 / 10);
        }
        r.Frame(1);
        EXPECT_EQ(room->GetCurrent(), 3);
        EXPECT_TRUE(room->IsPlaying());
        EXPECT_TRUE(sound.IsPlaying(kMusicChannel));
        EXPECT_EQ(room->GetTitle(3).GetAlpha(), 256);
        EXPECT_EQ(room->GetTitle(0).GetAlpha(), 0);
    });
}

TEST(MusicRoom, TheStoryChannelsFadeOutWhileOpenAndBack) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CSoundManager& sound = *r.Game().GetSoundManager();
        sound.PlayFile(5, kTitleMusic);
        sound.SetVolume(5, 80);
        ASSERT_EQ(sound.GetVolume(5), 80);
        CMusicRoomScene* room = Open(r);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->GetSavedVolume(5), 80);
        EXPECT_TRUE(r.FrameUntil([&] { return sound.GetVolume(5) == 0; }, 90)) << sound.GetVolume(5);
        r.MoveMouse(320, 240);
        Headless().Click(3);
        ASSERT_TRUE(r.FrameUntil([&] { return r.GetScreenId() != kScreenMusicRoom; }, 10)) << r.GetScreenId();
        EXPECT_TRUE(r.FrameUntil([&] { return sound.GetVolume(5) == 80; }, 90)) << sound.GetVolume(5);
    });
}
