#include <gtest/gtest.h>

#include "engine/direct_sound_stream_buffer.h"
#include "engine/sound_manager.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/sound_kit.h"
#include "tests/support/temp_dir.h"

namespace {

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        GetHeadlessAudio()->Reset();
        m_Manager = std::make_unique<CSoundManager>();
    }
    void TearDown() override {
        m_Manager.reset();
        GetHeadlessAudio()->Reset();
    }

    // Loads a short counting sound (static buffer) on channel n.
    void LoadShort(int n, DWORD frames = 4410) {
        WriteCountingWave("s.wav", 2, 44100, 16, frames);
        ASSERT_TRUE(m_Manager->PlayFile(n, "s.wav"));
    }

    CTempFolder m_Folder;
    CFakeApp m_App;
    std::unique_ptr<CSoundManager> m_Manager;
};

}  // namespace

TEST(SoundManagerTables, VolumeCurvePanPresetsAndGlideSteps) {
    const std::pair<int, LONG> curve[] = {{100, 0},     {99, -23},    {90, -241},   {75, -657},   {50, -1582},
                                          {25, -3164},  {10, -5255},  {2, -8928},   {1, -10000},  {0, -10000},
                                          {101, 0},     {-5, -10000}};
    for (auto [percent, value] : curve) EXPECT_EQ(CSoundManager::VolumeCurve(percent), value) << percent;
    const std::pair<int, LONG> pans[] = {{0, 0}, {1, 917}, {2, 10000}, {-1, -917}, {-2, -10000}};
    for (auto [preset, value] : pans) {
        LONG pan = 5;
        EXPECT_TRUE(CSoundManager::PanPreset(preset, pan));
        EXPECT_EQ(pan, value);
    }
    LONG pan = 5;
    EXPECT_FALSE(CSoundManager::PanPreset(3, pan));
    EXPECT_EQ(pan, 5);
    const std::pair<int, unsigned> steps[] = {{0, 0}, {16, 0}, {17, 1}, {330, 20}, {1000, 60}, {2000, 121}};
    for (auto [ms, count] : steps) EXPECT_EQ(CSoundManager::GlideSteps(ms), count) << ms;
}

TEST_F(SoundManagerTest, VolumesAndPansAreStoredAppliedAndReadBack) {
    LoadShort(3);
    m_Manager->SetVolume(3, 50);
    EXPECT_EQ(m_Manager->GetStoredVolume(3), -1582);
    EXPECT_EQ(m_Manager->GetVolumeRaw(3), -1582);
    // GetVolume is the curve's inverse over every percentage.
    for (int p = 0; p <= 100; ++p) {
        m_Manager->SetVolume(3, p);
        EXPECT_EQ(m_Manager->GetVolume(3), p == 1 ? 0 : p) << p;
    }
    // 1 % is the floor, not below it: the buffer follows instead of keeping a louder volume.
    m_Manager->SetVolume(3, 100);
    m_Manager->SetVolume(3, 1);
    EXPECT_EQ(m_Manager->GetVolumeRaw(3), -10000);

    m_Manager->SetPanMode(3, -1);
    EXPECT_EQ(m_Manager->GetPan(3), -917);
    EXPECT_EQ(m_Manager->GetPanRaw(3), -917);
    m_Manager->SetPanMode(3, 5);
    EXPECT_EQ(m_Manager->GetPan(3), -917);
    // PlayLevels applies the stored levels over raw changes.
    m_Manager->SetVolume(3, 75);
    m_Manager->SetVolumeRaw(3, -5000);
    m_Manager->SetPanRaw(3, 3000);
    EXPECT_TRUE(m_Manager->PlayLevels(3, false));
    EXPECT_EQ(m_Manager->GetVolumeRaw(3), -657);
    EXPECT_EQ(m_Manager->GetPanRaw(3), -917);
    EXPECT_TRUE(m_Manager->IsPlaying(3));
    EXPECT_EQ(m_Manager->GetVolume(7), 0);  // nothing loaded
}

TEST_F(SoundManagerTest, ChannelSixtyIsInternalAndOutOfRangeNumbersAreIgnored) {
    // Entry 60 holds the silent 128 ms buffer, looping.
    CSoundChannel* silent = m_Manager->GetChannel(60);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->GetLength(), 128);
    DWORD status = 0;
    ASSERT_TRUE(silent->GetStatus(&status));
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    LONG volume = 0;
    ASSERT_TRUE(silent->GetVolume(&volume));
    EXPECT_EQ(volume, -10000);
    // Only PlayFile, StopChannel, SetVolume and SetPanMode reach it.
    EXPECT_FALSE(m_Manager->PlayLevels(60, false));
    EXPECT_FALSE(m_Manager->HaltChannel(60));
    EXPECT_FALSE(m_Manager->IsPlaying(60));
    EXPECT_EQ(m_Manager->GetLength(60), 0);
    m_Manager->SetVolumeRaw(60, 0);
    m_Manager->FadeOut(60, 100);
    ASSERT_TRUE(silent->GetVolume(&volume));
    EXPECT_EQ(volume, -10000);
    m_Manager->SetVolume(60, 50);
    ASSERT_TRUE(silent->GetVolume(&volume));
    EXPECT_EQ(volume, -1582);
    m_Manager->SetPanMode(60, 2);
    LONG pan = 0;
    ASSERT_TRUE(silent->GetPan(&pan));
    EXPECT_EQ(pan, 10000);
    for (int n : {-1, 61, 1000}) {
        EXPECT_FALSE(m_Manager->PlayFile(n, "s.wav"));
        EXPECT_EQ(m_Manager->GetChannel(n), nullptr);
        m_Manager->SetVolume(n, 50);
        m_Manager->SetPanMode(n, 1);
        m_Manager->StopChannel(n);
        EXPECT_EQ(m_Manager->GetPan(n), 0);
        EXPECT_EQ(m_Manager->GetStoredVolume(n), 0);
    }
    WriteCountingWave("s.wav", 2, 44100, 16, 441);
    EXPECT_TRUE(m_Manager->PlayFile(60, "s.wav"));
    m_Manager->StopAll();
    EXPECT_EQ(m_Manager->GetChannel(60), nullptr);
}

TEST_F(SoundManagerTest, PlayFileChoosesStaticBelowTwoSecondsAndFailsCleanly) {
    struct Case {
        DWORD rate;
        DWORD frames;
        bool streamed;
    };
    // 1999 ms and 2000 ms at 1,000 frames per second.
    for (const Case& c : {Case{1000, 1999, false}, Case{1000, 2000, true}, Case{44100, 88200, true}}) {
        WriteCountingWave("m.wav", 1, c.rate, 8, c.frames);
        ASSERT_TRUE(m_Manager->PlayFile(5, "m.wav"));
        CSoundBufferBase* buffer = m_Manager->GetChannel(5)->GetBuffer();
        EXPECT_EQ(dynamic_cast<CDirectSoundStreamBuffer*>(buffer) != nullptr, c.streamed) << c.frames;
        EXPECT_EQ(m_Manager->GetLength(5), static_cast<int>(c.frames * 1000 / c.rate));
        EXPECT_FALSE(m_Manager->IsPlaying(5));  // loading does not play
    }
    EXPECT_FALSE(m_Manager->PlayFile(5, "missing.ogg"));
    EXPECT_EQ(m_Manager->GetChannel(5), nullptr);
    EXPECT_FALSE(m_Manager->PlayLevels(5, false));
}

TEST_F(SoundManagerTest, FadeOutStepsEvery33MsAlongTheCurveThenHalts) {
    LoadShort(2, 44100);
    ASSERT_TRUE(m_Manager->PlayLevels(2, true));
    m_Manager->FadeOut(2, 1000);  // floor(2000 / 33) = 60 steps
    std::vector<LONG> volumes;
    int runs = 0;
    StepSound(19);
    EXPECT_EQ(m_Manager->GetVolumeRaw(2), 0);  // first step after 20 ms
    while (m_Manager->GetFader(2)->GetMode() != CVolumeFader::kIdle && runs < 100) {
        StepSound(1);
        volumes.push_back(m_Manager->GetVolumeRaw(2));
        ++runs;
        StepSound(32);
    }
    // 60 steps of the logarithmic fall, -10000 + trunc(k * ln(80 - 80 t / 60))
    // with k = 10000 / ln 80 held as a float, the end value, and the run that
    // finds the tween finished.
    const std::vector<LONG> expected = {
        -1,    -39,   -78,   -118,  -158,  -199,  -241,  -284,  -327,  -371,  -417,  -463,   -510,   -558,   -607,
        -657,  -708,  -761,  -814,  -869,  -926,  -984,  -1043, -1104, -1166, -1231, -1297,  -1365,  -1435,  -1507,
        -1582, -1660, -1740, -1823, -1909, -1998, -2092, -2189, -2290, -2396, -2508, -2625,  -2748,  -2878,  -3017,
        -3164, -3322, -3491, -3673, -3872, -4089, -4330, -4599, -4903, -5255, -5671, -6180,  -6837,  -7762,  -9344,
        -10000, -10000};
    EXPECT_EQ(volumes, expected);
    EXPECT_FALSE(m_Manager->IsPlaying(2));  // halted
    EXPECT_NE(m_Manager->GetChannel(2), nullptr);  // but still loaded
}

TEST_F(SoundManagerTest, GlidePanAcrossTheCentreTakesTwoLegs) {
    LoadShort(4);
    m_Manager->SetPanMode(4, -2);
    ASSERT_TRUE(m_Manager->PlayLevels(4, true));
    m_Manager->GlidePan(4, 330, 2);  // 20 steps: 10 to the centre, 10 on
    StepSound(20);
    std::vector<LONG> pans{m_Manager->GetPanRaw(4)};
    std::vector<int> legs{m_Manager->GetGlider(4)->GetLeg()};
    while (m_Manager->GetGlider(4)->GetMode() != CPanGlider::kIdle && pans.size() < 50) {
        StepSound(33);
        pans.push_back(m_Manager->GetPanRaw(4));
        legs.push_back(m_Manager->GetGlider(4)->GetLeg());
    }
    // Leg one: -10000 rising to the centre over 10 steps, -10000 + trunc(k * ln(8 t))
    // (the centre itself on the 11th run, which switches legs). Leg two: the
    // mirrored curve from the centre to 10000, 10000 - trunc(k * ln(80 - 8 t)),
    // its end value twice (the second run finds it finished).
    const std::vector<LONG> expected = {-10000, -5255, -3673, -2748, -2092, -1582, -1166, -814,
                                        -510,   -241,  0,     1,     241,   510,   814,   1166,
                                        1582,   2092,  2748,  3673,  5255,  10000, 10000};
    EXPECT_EQ(pans, expected);
    EXPECT_EQ(legs[9], 0);
    EXPECT_EQ(legs[10], 1);
    EXPECT_EQ(m_Manager->GetPan(4), -10000);  // the stored pan stays
}

TEST_F(SoundManagerTest, PlayRepeatedPlaysCountTimesInARow) {
    for (int count : {3, 0}) {
        LoadShort(21, 441);  // 10 ms
        GetHeadlessAudio()->StartCapture();
        m_Manager->PlayRepeated(21, count, 100);
        StepSound(400);
        std::vector<std::int16_t> out = GetHeadlessAudio()->StopCapture();
        // Count the starts: the first sample of the pattern after silence.
        int starts = 0;
        for (std::size_t i = 0; i + 1 < out.size(); i += 2)
            if (out[i] == 1 && (i == 0 || out[i - 2] == 0)) ++starts;
        EXPECT_EQ(starts, count);
        EXPECT_FALSE(m_Manager->IsPlaying(21));
    }
}

TEST_F(SoundManagerTest, FadeInAfterADelayRisesToTheStoredVolume) {
    LoadShort(11, 44100);
    m_Manager->SetVolume(11, 50);
    m_Manager->FadeInPlayAfter(11, 330, true, 200);
    StepSound(199);
    EXPECT_FALSE(m_Manager->IsPlaying(11));
    StepSound(1);
    EXPECT_TRUE(m_Manager->IsPlaying(11));
    EXPECT_EQ(m_Manager->GetVolumeRaw(11), -10000);
    StepSound(20 + 33 * 21);
    EXPECT_EQ(m_Manager->GetVolumeRaw(11), -1582);
    EXPECT_EQ(m_Manager->GetFader(11)->GetMode(), CVolumeFader::kIdle);
    // Halt cancels everything pending.
    m_Manager->PlayAfter(11, false, 50);
    m_Manager->HaltChannel(11);
    StepSound(100);
    EXPECT_FALSE(m_Manager->IsPlaying(11));
}

TEST_F(SoundManagerTest, AFadeRearmedByAnEarlierTaskInTheSameTickStepsOnce) {
    LoadShort(12, 44100 * 3);
    // The delayed fade-in is armed before the running fade, so it comes first in
    // the task list; when both are due on one tick, it cancels and re-arms the
    // fader, and the cancelled record must not step the new fade.
    m_Manager->FadeInPlayAfter(12, 1650, true, 53);  // 100 steps from -10000 to 0
    ASSERT_TRUE(m_Manager->PlayLevels(12, true));
    m_Manager->FadeVolume(12, 3300, 10);  // steps at 20 and 53 ms
    StepSound(53);
    EXPECT_EQ(m_Manager->GetVolumeRaw(12), -10000);
    // The new fade: its start at 20 ms, again at step 1, then the curve rises.
    StepSound(20);
    EXPECT_EQ(m_Manager->GetVolumeRaw(12), -10000);
    StepSound(33);
    EXPECT_EQ(m_Manager->GetVolumeRaw(12), -10000);
    StepSound(33);
    EXPECT_EQ(m_Manager->GetVolumeRaw(12), -8928);
}

TEST_F(SoundManagerTest, PauseAndResumeLevelsContinueWhereTheSoundStopped) {
    LoadShort(31, 4410);
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("s.wav", 2, 44100, 16, 4410));
    ASSERT_TRUE(m_Manager->PlayLevels(31, false));
    StepSound(50);
    ASSERT_TRUE(m_Manager->Pause(31));
    EXPECT_FALSE(m_Manager->IsPlaying(31));
    GetHeadlessAudio()->StartCapture();
    ASSERT_TRUE(m_Manager->ResumeLevels(31, false));
    GetHeadlessAudio()->Step(1);
    EXPECT_EQ(GetHeadlessAudio()->StopCapture()[0], pcm[2 * 2205]);
}

TEST(SoundManagerWithoutDevice, EveryLoadFailsAndNothingIsShown) {
    CTempFolder folder;
    CFakeApp app;
    GetHeadlessAudio()->SetDeviceAvailable(false);
    {
        CSoundManager manager;
        WriteCountingWave("s.wav", 2, 44100, 16, 441);
        EXPECT_FALSE(manager.PlayFile(0, "s.wav"));
        EXPECT_EQ(manager.GetChannel(0), nullptr);
        EXPECT_FALSE(manager.PlayLevels(0, false));
        manager.FadeOut(0, 100);
        EXPECT_FALSE(manager.IsPlaying(0));
    }
    GetHeadlessAudio()->Reset();
}
