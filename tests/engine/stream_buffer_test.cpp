// The refill thread runs on the real clock; the mixer is stepped by the test,
// which waits for the thread's next pass after each step, so the output never
// depends on how fast the machine is.
#include <gtest/gtest.h>

#include "engine/direct_sound.h"
#include "engine/direct_sound_stream_buffer.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/sound_kit.h"
#include "tests/support/temp_dir.h"

namespace {

class StreamBufferTest : public testing::Test {
protected:
    void SetUp() override { GetHeadlessAudio()->Reset(); }
    void TearDown() override { GetHeadlessAudio()->Reset(); }

    static bool Playing(CSoundBufferBase& buffer) {
        DWORD status = 0;
        return buffer.GetStatus(&status) && (status & DSBSTATUS_PLAYING);
    }

    // Starts the buffer and waits until the thread has made the ring play.
    static void Start(CDirectSoundStreamBuffer& buffer, bool loop, bool resume = false) {
        ASSERT_TRUE(resume ? buffer._RePlay(loop) : buffer._Play(loop));
        // One pass reads the cursors before playing starts, the next one after.
        ASSERT_TRUE(WaitRefillPasses(2));
    }

    // Steps the output a quarter second at a time until the thread has stopped
    // the buffer (or limit ms have passed); returns what was heard.
    static std::vector<std::int16_t> RunToEnd(CDirectSoundStreamBuffer& buffer, DWORD limit) {
        GetHeadlessAudio()->StartCapture();
        // The pass that stops the buffer may come before a step's wait begins.
        for (DWORD ms = 0; ms < limit && Playing(buffer); ms += 250)
            EXPECT_TRUE(StepStream(250, [&] { return !Playing(buffer); }));
        return GetHeadlessAudio()->StopCapture();
    }

    CTempFolder m_Folder;
    CDirectSound m_Device;
};

bool IsSilent(const std::vector<std::int16_t>& samples, std::size_t from) {
    return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, samples.size())), samples.end(),
                       [](std::int16_t s) { return s == 0; });
}

}  // namespace

TEST_F(StreamBufferTest, AOneShotStreamPlaysItsSamplesThenSilenceAndStops) {
    // 2.5 s: the first two thirds of the ring, then refill passes, then the drain.
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("bgm.wav", 2, 44100, 16, 110250));
    CDirectSoundStreamBuffer buffer;
    EXPECT_FALSE(buffer.Create(1000));  // only loaded from files
    ASSERT_TRUE(buffer.Load("bgm.wav"));
    EXPECT_EQ(buffer.GetLength(), 2500);
    EXPECT_EQ(buffer.GetRingSize(), 352800u);
    EXPECT_EQ(buffer.GetTotalBytes(), 441000);
    ASSERT_TRUE(buffer._Play(false));
    EXPECT_TRUE(Playing(buffer));  // pending until the thread starts the ring
    ASSERT_TRUE(WaitRefillPasses(2));
    std::vector<std::int16_t> out = FromFirstSound(RunToEnd(buffer, 10000));
    EXPECT_FALSE(Playing(buffer));
    ASSERT_GE(out.size(), pcm.size());
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), out.begin()));
    EXPECT_TRUE(IsSilent(out, pcm.size()));
    EXPECT_EQ(buffer.GetResumeMs(), 0u);
}

TEST_F(StreamBufferTest, AShortOneShotStreamNeedsNoRefillPass) {
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("v.wav", 1, 22050, 16, 11025));  // 0.5 s mono
    CDirectSoundStreamBuffer buffer;
    ASSERT_TRUE(buffer.Load("v.wav"));
    EXPECT_EQ(buffer.GetRingSize(), 88200u);
    Start(buffer, false);
    std::vector<std::int16_t> out = FromFirstSound(RunToEnd(buffer, 5000));
    EXPECT_FALSE(Playing(buffer));
    // Mono at half the rate: each sample heard on both sides, every other output frame.
    ASSERT_GE(out.size(), 4 * pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        ASSERT_EQ(out[4 * i], pcm[i]) << i;
        ASSERT_EQ(out[4 * i + 1], pcm[i]) << i;
    }
    EXPECT_TRUE(IsSilent(out, 4 * pcm.size()));
}

TEST_F(StreamBufferTest, ALoopedStreamIsSampleExactAcrossTheWrap) {
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("loop.wav", 2, 44100, 16, 88200));  // 2 s
    CDirectSoundStreamBuffer buffer;
    ASSERT_TRUE(buffer.Load("loop.wav"));
    Start(buffer, true);
    GetHeadlessAudio()->StartCapture();
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(StepStream(250));  // 6 s: three times round
    std::vector<std::int16_t> out = FromFirstSound(GetHeadlessAudio()->StopCapture());
    EXPECT_TRUE(Playing(buffer));
    ASSERT_GE(out.size(), 2 * pcm.size() + 1000);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], pcm[i % pcm.size()]) << i;
    DWORD status = 0;
    ASSERT_TRUE(buffer.GetStatus(&status));
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_TRUE(buffer.Stop());
    EXPECT_FALSE(Playing(buffer));
}

TEST_F(StreamBufferTest, StopKeepsAWholeSecondToResumeFromAndTheResumedSoundPlaysToItsEnd) {
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("long.wav", 2, 44100, 16, 4 * 44100 + 1000));
    CDirectSoundStreamBuffer buffer;
    ASSERT_TRUE(buffer.Load("long.wav"));
    Start(buffer, false);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(StepStream(250));  // 2.5 s heard, more decoded
    DWORD play = 0;
    ASSERT_TRUE(buffer.GetPosition(&play, nullptr));
    ASSERT_TRUE(buffer.Stop());
    EXPECT_FALSE(Playing(buffer));
    // Resume at (what was decoded) - (the cursor's milliseconds past a whole second) - 1 s.
    // Decoded by then: up to the write cursor at the last top-up (2500 ms played
    // plus the output's lead of about 10 ms) and two thirds of the ring (1333 ms)
    // ahead of it, so the source tells 3843 ms; the play cursor is 500 ms into the
    // two-second ring. 3843 - 500 - 1000 = 2343.
    EXPECT_EQ(play, 88200u);
    DWORD resume = buffer.GetResumeMs();
    EXPECT_EQ(resume, 2343u);

    Start(buffer, false, true);
    std::vector<std::int16_t> out = FromFirstSound(RunToEnd(buffer, 10000));
    // The source lands on the whole second below the resume position and plays
    // on to the very last sample.
    std::size_t from = static_cast<std::size_t>(resume / 1000) * 44100 * 2;
    std::size_t rest = pcm.size() - from;
    ASSERT_GE(out.size(), rest);
    EXPECT_TRUE(std::equal(pcm.begin() + static_cast<std::ptrdiff_t>(from), pcm.end(), out.begin()));
    EXPECT_TRUE(IsSilent(out, rest));
    EXPECT_FALSE(Playing(buffer));
}

TEST_F(StreamBufferTest, AnOggStreamPlaysWhatLibvorbisfileDecodes) {
    WriteOggTone("m.ogg", 2, 44100, 2200, 880);
    std::vector<std::int16_t> pcm = Samples(DecodeOggWithLibrary("m.ogg"));
    CDirectSoundStreamBuffer buffer;
    ASSERT_TRUE(buffer.Load("m.ogg"));
    Start(buffer, false);
    std::vector<std::int16_t> out = RunToEnd(buffer, 10000);
    EXPECT_FALSE(Playing(buffer));
    // The tone starts at zero: align on the first frame the decoder gives that is not silent.
    auto firstPcm = std::find_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return s != 0; });
    std::size_t skip = static_cast<std::size_t>(firstPcm - pcm.begin()) & ~std::size_t{1};
    out = FromFirstSound(out);
    ASSERT_GE(out.size(), pcm.size() - skip);
    EXPECT_TRUE(std::equal(pcm.begin() + static_cast<std::ptrdiff_t>(skip), pcm.end(), out.begin()));
    EXPECT_TRUE(IsSilent(out, pcm.size() - skip));
}

TEST_F(StreamBufferTest, WithoutADeviceOrFileLoadFails) {
    CDirectSoundStreamBuffer buffer;
    EXPECT_FALSE(buffer.Load("missing.ogg"));
    EXPECT_FALSE(buffer._Play(false));
    EXPECT_FALSE(Playing(buffer));
    EXPECT_FALSE(buffer.Stop());
}
