/*
 * Tests the sound device wrapper and static sound buffers against headless audio. Creating a
 * CDirectSound makes it the thread's current device with its primary buffer, and CSoundBuffer
 * creates, loads and plays through that device. The Play helper captures the mixed interleaved
 * 16-bit output for a given number of milliseconds. Headless audio is reset before and after each
 * test, so device availability, lost buffers and capture never carry over between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/direct_sound.h"
#include "engine/sound_buffer.h"
#include "platform/encoding.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/sound_kit.h"
#include "tests/support/temp_dir.h"

namespace {

class SoundBufferTest : public testing::Test {
protected:
    void SetUp() override { GetHeadlessAudio()->Reset(); }
    void TearDown() override { GetHeadlessAudio()->Reset(); }

    static std::vector<std::int16_t> Play(CSoundBufferBase& buffer, DWORD ms, bool loop = false) {
        GetHeadlessAudio()->StartCapture();
        // Capture starts before _Play, so the very first played sample is in the returned output.
        EXPECT_TRUE(buffer._Play(loop));
        GetHeadlessAudio()->StepMs(ms);
        return GetHeadlessAudio()->StopCapture();
    }

    CTempFolder m_Folder;
};

}  // namespace

TEST_F(SoundBufferTest, DeviceSetsUpTheMixFormatAndMasterVolume) {
    CDirectSound device;
    ASSERT_NE(GetCurrentDirectSound(), nullptr);
    EXPECT_EQ(GetCurrentDirectSound(), device.GetDirectSound());
    CPrimarySoundBuffer* primary = GetCurrentPrimarySoundBuffer();
    ASSERT_EQ(primary, &device.GetPrimaryBuffer());
    ASSERT_TRUE(primary->IsCreated());
    EXPECT_TRUE(primary->SetVolume(-2000));
    EXPECT_EQ(primary->GetVolume(), -2000);
    // -10001 is below the accepted range: the call fails and the earlier -2000 is kept.
    EXPECT_FALSE(primary->SetVolume(-10001));
    EXPECT_EQ(primary->GetVolume(), -2000);
    EXPECT_TRUE(primary->SetVolume(0));
    // Set up again: the first DirectSound object is given back, not leaked.
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(GetCurrentDirectSound(), device.GetDirectSound());
}

TEST_F(SoundBufferTest, ASecondDeviceOnTheThreadIsRefusedWithOneMessageBox) {
    CHeadlessBackend* backend = GetHeadlessBackend();
    backend->ClearMessageBoxes();
    CDirectSound first;
    // Queues the answer for the box the second device shows while it is being constructed.
    backend->ScriptMessageBox(IDOK);
    {
        CDirectSound second;
        auto boxes = backend->GetMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        // The box text is Shift-JIS and is converted before it is compared.
        EXPECT_EQ(SjisToUtf8(boxes[0].text), "DirectSoundオブジェクトは１スレッドに２つ以上持てません。");
        EXPECT_EQ(boxes[0].caption, "CDirectSound::Create()");
        EXPECT_EQ(GetCurrentDirectSound(), first.GetDirectSound());
    }
    // Destroying the unregistered one leaves the first serving the thread.
    EXPECT_EQ(GetCurrentDirectSound(), first.GetDirectSound());
    // Destroying the refused device shows no further box.
    EXPECT_EQ(backend->GetMessageBoxes().size(), 1u);
}

TEST_F(SoundBufferTest, WithoutADeviceEveryBufferFails) {
    EXPECT_EQ(GetCurrentDirectSound(), nullptr);
    // The device is marked unavailable before CDirectSound is built, so it never gets a
    // DirectSound object.
    GetHeadlessAudio()->SetDeviceAvailable(false);
    CDirectSound device;
    EXPECT_EQ(device.GetDirectSound(), nullptr);
    EXPECT_EQ(GetCurrentDirectSound(), nullptr);
    WriteCountingWave("a.wav", 2, 44100, 16, 441);
    CSoundBuffer buffer;
    EXPECT_FALSE(buffer.Create(128));
    EXPECT_FALSE(buffer.Load("a.wav"));
    EXPECT_FALSE(buffer._Play(false));
    DWORD status = 0;
    EXPECT_FALSE(buffer.GetStatus(&status));
    EXPECT_EQ(buffer.GetLength(), 0);
}

TEST_F(SoundBufferTest, CreateMakesTruncatedSilence) {
    CDirectSound device;
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(128));
    EXPECT_EQ(buffer.GetLength(), 128);
    EXPECT_EQ(buffer.GetByteCount(), 22579u);
    // 128 x 176400 / 1000 = 22579.2: 22,579 bytes, the last whole frame ending at 22,576.
    std::vector<std::int16_t> out = Play(buffer, 200, true);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
    DWORD play = 0, write = 0;
    ASSERT_TRUE(buffer.GetPosition(&play, &write));
    // 200 ms at 44,100 Hz is 8,820 frames. The buffer holds 22,576 / 4 = 5,644 whole frames, so
    // looping wraps to frame 3,176, which is byte 12,704.
    EXPECT_EQ(play, (8820u % 5644u) * 4);  // 200 ms of frames, wrapped at 5,644 frames
    // The created buffer has no frequency control, so both setting and reading the frequency fail.
    EXPECT_FALSE(buffer.SetFrequency(22050));  // no frequency control
    DWORD hz = 0;
    EXPECT_FALSE(buffer.GetFrequency(&hz));
}

TEST_F(SoundBufferTest, LoadDecodesTheWholeSoundAndPlaysItExactly) {
    CDirectSound device;
    // 1.5 s at 176,400 bytes per second: a buffer of 264,600 bytes.
    std::string pcm = WriteCountingWave("se.wav", 2, 44100, 16, 66150);
    ASSERT_EQ(pcm.size(), 264600u);
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Load("se.wav"));
    EXPECT_EQ(buffer.GetLength(), 1500);
    EXPECT_EQ(buffer.GetByteCount(), 264600u);
    // 1,600 ms is longer than the 1.5 s sound: the output must match the PCM and then be silent,
    // and the buffer must report stopped.
    std::vector<std::int16_t> out = Play(buffer, 1600);
    std::vector<std::int16_t> expected = Samples(pcm);
    ASSERT_GE(out.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(expected.size()), out.end(),
                            [](std::int16_t s) { return s == 0; }));
    // The status starts at 1, so reading 0 proves GetStatus wrote it.
    DWORD status = 1;
    ASSERT_TRUE(buffer.GetStatus(&status));
    EXPECT_EQ(status, 0u);
    // A name that does not open leaves the buffer empty.
    EXPECT_FALSE(buffer.Load("missing.wav"));
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_FALSE(buffer._Play(false));
}

TEST_F(SoundBufferTest, PauseThenRePlayContinuesWhilePlayRestarts) {
    CDirectSound device;
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("v.wav", 2, 44100, 16, 4410));
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Load("v.wav"));
    // 50 ms at 44,100 Hz is 2,205 frames.
    Play(buffer, 50);  // 2,205 frames
    ASSERT_TRUE(buffer.Pause());
    GetHeadlessAudio()->StartCapture();
    ASSERT_TRUE(buffer._RePlay(false));
    GetHeadlessAudio()->Step(10);
    std::vector<std::int16_t> out = GetHeadlessAudio()->StopCapture();
    // The data is stereo, so frame 2,205 starts at sample 4,410: _RePlay continues from there,
    // while Play below starts again at sample 0.
    EXPECT_EQ(out[0], pcm[2 * 2205]);
    out = Play(buffer, 1);
    EXPECT_EQ(out[0], pcm[0]);
}

TEST_F(SoundBufferTest, LostBuffersAreRestoredOnPlay) {
    CDirectSound device;
    std::vector<std::int16_t> pcm = Samples(WriteCountingWave("v.wav", 2, 44100, 16, 441));
    CSoundBuffer buffer;
    ASSERT_TRUE(buffer.Load("v.wav"));
    // All buffers are marked lost; _Play must restore this one before it plays.
    GetHeadlessAudio()->LoseBuffers();
    std::vector<std::int16_t> out = Play(buffer, 5);
    // Restored and played; the contents were kept.
    EXPECT_EQ(out[0], pcm[0]);
}
