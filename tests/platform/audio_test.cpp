/*
 * Tests the DirectSound-style audio layer against a headless mixer. The mixer advances only when a
 * test steps it, and the tests record what it produces. A test fixture creates a device, fills
 * buffers through Lock and Unlock, and releases every buffer in TearDown. The tests cover format
 * checks, cursor movement, looping, volume and pan scaling, resampling, lost buffers, the primary
 * buffer's master volume, a missing device and a real-time clock mode. A final test runs a mixer
 * through the SDL output, using SDL's file-writing driver, and reads the written samples back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/gtk/sdl_audio_output.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/temp_dir.h"

namespace {

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    // Block align is bytes per frame; for example, 2 channels at 16 bits gives 4, and
    // nAvgBytesPerSec is then rate * 4.
    WORD align = static_cast<WORD>(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// These flags include no frequency control, so SetFrequency and GetFrequency on such buffers fail
// with DSERR_CONTROLUNAVAIL.
constexpr DWORD kGameFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME |
                             DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        GetHeadlessAudio()->Reset();
        ASSERT_EQ(DirectSoundCreate(&m_Device), DS_OK);
    }
    void TearDown() override {
        // Every buffer made through Make is released here, even when a test failed part way.
        for (auto* b : m_Buffers) b->Release();
        if (m_Device) m_Device->Release();
        GetHeadlessAudio()->Reset();
        // The master volume belongs to the shared mixer, so it is put back to 0 to leave later
        // tests at full level.
        GetAudioMixer().SetMasterVolume(0);
    }

    HRESULT Make(const WAVEFORMATEX& format, DWORD bytes, IDirectSoundBuffer** out, DWORD flags = kGameFlags) {
        WAVEFORMATEX f = format;
        DSBUFFERDESC desc{20, flags, bytes, 0, &f};
        HRESULT hr = m_Device->CreateSoundBuffer(&desc, out);
        // Only buffers that were created are recorded, so TearDown never releases a null pointer.
        if (SUCCEEDED(hr)) m_Buffers.push_back(*out);
        return hr;
    }
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<std::int16_t>& samples,
                             DWORD flags = kGameFlags) {
        IDirectSoundBuffer* b = nullptr;
        // The samples are 16-bit, so the buffer gets two bytes per sample.
        DWORD bytes = static_cast<DWORD>(samples.size() * 2);
        EXPECT_EQ(Make(format, bytes, &b, flags), DS_OK);
        Write(b, 0, samples.data(), bytes);
        return b;
    }
    static void Write(IDirectSoundBuffer* b, DWORD offset, const void* bytes, DWORD count) {
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(offset, count, &p1, &n1, &p2, &n2, 0), DS_OK);
        // Lock may split the range at the buffer's end; the second region takes the bytes after
        // the first n1.
        std::memcpy(p1, bytes, n1);
        if (p2) std::memcpy(p2, static_cast<const BYTE*>(bytes) + n1, n2);
        ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    }
    // Mixes frames and returns what came out.
    static std::vector<std::int16_t> Run(DWORD frames) {
        // Collects the interleaved samples mixed over the given frames, two per frame for stereo
        // output.
        GetHeadlessAudio()->StartCapture();
        GetHeadlessAudio()->Step(frames);
        return GetHeadlessAudio()->StopCapture();
    }
    static DWORD Status(IDirectSoundBuffer* b) {
        DWORD s = 0;
        EXPECT_EQ(b->GetStatus(&s), DS_OK);
        return s;
    }
    static DWORD PlayCursor(IDirectSoundBuffer* b) {
        DWORD play = 0, write = 0;
        EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
        return play;
    }

    IDirectSound* m_Device = nullptr;
    std::vector<IDirectSoundBuffer*> m_Buffers;
};

// Each sample differs from the previous one, starting at 1, so any gap, repeat or offset shows in
// a comparison.
std::vector<std::int16_t> Counting(std::size_t count, int start = 1) {
    std::vector<std::int16_t> s(count);
    for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<std::int16_t>(start + static_cast<int>(i));
    return s;
}

}  // namespace

TEST_F(AudioTest, SecondaryBuffersAcceptOnlyPlayablePcm) {
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    WAVEFORMATEX wrongAlign = Pcm(2, 44100, 16);
    wrongAlign.nBlockAlign = 2;
    WAVEFORMATEX wrongRate = Pcm(1, 22050, 8);
    wrongRate.nAvgBytesPerSec = 44100;
    WAVEFORMATEX adpcm = Pcm(1, 22050, 16);
    adpcm.wFormatTag = 2;
    // Channel counts 3, 24-bit samples, a wrong block align, a wrong byte rate and a non-PCM tag
    // are refused. Rate 99 and rate 200001 are refused while 8000 and 200000 pass. Three bytes,
    // which is less than one 4-byte frame, and a size above DSBSIZE_MAX are refused as parameters.
    const Case cases[] = {
        {Pcm(2, 44100, 16), 22579, DS_OK},  // an odd size is kept as it is
        {Pcm(1, 8000, 8), 4, DS_OK},
        {Pcm(2, 200000, 16), 800, DS_OK},
        {Pcm(3, 44100, 16), 1000, DSERR_BADFORMAT},
        {Pcm(2, 44100, 24), 1000, DSERR_BADFORMAT},
        {Pcm(1, 99, 8), 1000, DSERR_BADFORMAT},
        {Pcm(1, 200001, 8), 1000, DSERR_BADFORMAT},
        {wrongAlign, 1000, DSERR_BADFORMAT},
        {wrongRate, 1000, DSERR_BADFORMAT},
        {adpcm, 1000, DSERR_BADFORMAT},
        {Pcm(2, 44100, 16), 3, DSERR_INVALIDPARAM},
        {Pcm(2, 44100, 16), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(Make(c.format, c.bytes, &b), c.expected) << c.format.nChannels << "ch " << c.format.nSamplesPerSec;
        // A refused buffer leaves the out pointer null, so nothing is added to m_Buffers.
        EXPECT_EQ(b != nullptr, c.expected == DS_OK);
    }
    // Created zero-filled, with the format as asked.
    IDirectSoundBuffer* b = m_Buffers.front();
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n1, 22579u);
    std::vector<BYTE> zeros(n1, 0);
    EXPECT_EQ(std::memcmp(p1, zeros.data(), n1), 0);
    EXPECT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
    WAVEFORMATEX f{};
    EXPECT_EQ(b->GetFormat(&f), DS_OK);
    // 44100 frames per second times 4 bytes per frame gives 176400.
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
}

TEST_F(AudioTest, LockGivesOneOrTwoRegionsInsideTheBuffer) {
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Make(Pcm(2, 44100, 16), 1000, &b), DS_OK);
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(200, 300, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 300u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    void* base = static_cast<BYTE*>(p1) - 200;
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

    // From offset 800 in a 1000-byte buffer, 500 bytes split into 200 at the end and 300 from the
    // start.
    ASSERT_EQ(b->Lock(800, 500, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(static_cast<BYTE*>(p1) - static_cast<BYTE*>(base), 800);
    EXPECT_EQ(n1, 200u);
    EXPECT_EQ(p2, base);
    EXPECT_EQ(n2, 300u);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

    // An offset equal to the size, a count above the size and a count of 0 without
    // DSBLOCK_ENTIREBUFFER are all refused.
    EXPECT_EQ(b->Lock(1000, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 1001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    // Unlock refuses regions that are not the buffer's.
    BYTE outside[16];
    EXPECT_EQ(b->Unlock(outside, 16, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(base, 1001, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(AudioTest, OneShotPlaysItsSamplesExactlyThenStopsAtZero) {
    std::vector<std::int16_t> pcm = Counting(2 * 1000);
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), pcm);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    // 1500 frames of output for 1000 frames of sound: the first 2000 samples match the buffer and
    // the remaining 1000 are silence.
    std::vector<std::int16_t> out = Run(1500);
    ASSERT_EQ(out.size(), 3000u);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 2000, out.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(Status(b), 0u);
    // At the end of a one-shot, the buffer stops and its play cursor goes back to 0.
    EXPECT_EQ(PlayCursor(b), 0u);
}

TEST_F(AudioTest, StopKeepsThePositionAndLoopingWrapsWithoutAGap) {
    std::vector<std::int16_t> pcm = Counting(2 * 300);
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), pcm);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    Run(100);
    ASSERT_EQ(b->Stop(), DS_OK);
    // 100 stereo 16-bit frames make 400 bytes.
    EXPECT_EQ(PlayCursor(b), 400u);
    std::vector<std::int16_t> stopped = Run(50);
    EXPECT_TRUE(std::all_of(stopped.begin(), stopped.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(PlayCursor(b), 400u);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Play resumes from the kept cursor at frame 100 and wraps straight to frame 0.
    std::vector<std::int16_t> out = Run(700);  // frames 100..299, then 0..299, then 0..199
    for (std::size_t i = 0; i < 700; ++i) {
        std::size_t frame = (100 + i) % 300;
        ASSERT_EQ(out[2 * i], pcm[2 * frame]) << i;
        ASSERT_EQ(out[2 * i + 1], pcm[2 * frame + 1]) << i;
    }
    // A buffer whose size is not a whole number of frames wraps after its last whole frame.
    ASSERT_EQ(b->Stop(), DS_OK);
    IDirectSoundBuffer* odd = nullptr;
    ASSERT_EQ(Make(Pcm(2, 44100, 16), 22579, &odd), DS_OK);
    ASSERT_EQ(odd->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Run(5644 + 10);
    // 22579 bytes hold 5644 whole 4-byte frames. After 5654 frames the cursor has wrapped and gone
    // 10 frames further: 40 bytes.
    EXPECT_EQ(PlayCursor(odd), 40u);
}

TEST_F(AudioTest, VolumePanAndMasterScaleByTenToTheVolumeOverTwoThousand) {
    std::vector<std::int16_t> pcm(2 * 64, 20000);
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), pcm);
    struct Case {
        LONG master, volume, pan;
        std::int16_t left, right;
    };
    // floor(65536 * 10^(v/2000)) * 20000 >> 16
    const Case cases[] = {
        {0, 0, 0, 20000, 20000},
        {0, -600, 0, 10023, 10023},
        {0, 0, 600, 10023, 20000},
        {0, 0, -600, 20000, 10023},
        {0, 0, 10000, 0, 20000},
        {-600, 0, 0, 10023, 10023},
        {-300, -300, 0, 10023, 10023},
        {0, -10000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GetAudioMixer().SetMasterVolume(c.master);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        // Each case rewinds and replays the same one-shot buffer, then reads frame 3 (samples 6
        // and 7).
        ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        std::vector<std::int16_t> out = Run(4);
        EXPECT_EQ(out[6], c.left) << c.master << " " << c.volume << " " << c.pan;
        EXPECT_EQ(out[7], c.right) << c.master << " " << c.volume << " " << c.pan;
    }
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    LONG v = 0;
    EXPECT_EQ(b->GetVolume(&v), DS_OK);
    // -10000 is the last value that was accepted, from the final case.
    EXPECT_EQ(v, -10000);  // refused values leave the old one
    // Voices add up and saturate.
    ASSERT_EQ(b->SetVolume(0), DS_OK);
    ASSERT_EQ(b->SetPan(0), DS_OK);
    IDirectSoundBuffer* second = Make(Pcm(2, 44100, 16), pcm);
    GetAudioMixer().SetMasterVolume(0);
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(second->Play(0, 0, 0), DS_OK);
    // Two voices at 20000 each add up past the 16-bit range, and the sum is held at 32767.
    EXPECT_EQ(Run(1)[0], 32767);
}

TEST_F(AudioTest, OtherRatesAreResampledAndFrequencyNeedsItsControl) {
    // 8-bit mono at 22,050 Hz: each source frame lasts two output frames, the
    // second one halfway to the next sample.
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Make(Pcm(1, 22050, 8), 4, &b, kGameFlags | DSBCAPS_CTRLFREQUENCY), DS_OK);
    // 8-bit samples are unsigned around 128. 192 and 64 become 16384 and -16384 after the shift to
    // 16 bits.
    const BYTE samples[4] = {128, 128 + 64, 128 - 64, 128};
    Write(b, 0, samples, 4);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<std::int16_t> out = Run(10);
    // Each source frame is played once and then followed by its midpoint with the next one. For
    // example, halfway from 16384 to -16384 is 0. The mono sample goes to both channels.
    const std::int16_t expected[10] = {0, 8192, 16384, 0, -16384, -8192, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << i;
    }
    DWORD hz = 0;
    EXPECT_EQ(b->GetFrequency(&hz), DS_OK);
    EXPECT_EQ(hz, 22050u);
    EXPECT_EQ(b->SetFrequency(44100), DS_OK);
    EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The one-shot ended and rewound, so frame 1 (samples 2 and 3) is the source's second sample
    // again.
    out = Run(5);
    EXPECT_EQ(out[2], 16384);  // one source frame per output frame now

    // The game's buffers have no frequency control.
    IDirectSoundBuffer* plain = nullptr;
    ASSERT_EQ(Make(Pcm(2, 44100, 16), 400, &plain), DS_OK);
    EXPECT_EQ(plain->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->GetFrequency(&hz), DSERR_CONTROLUNAVAIL);

    // Cursors move at the voice's own rate: one second of output is 22,050 frames here.
    IDirectSoundBuffer* slow = nullptr;
    ASSERT_EQ(Make(Pcm(2, 22050, 16), 22050 * 4 * 2, &slow), DS_OK);
    ASSERT_EQ(slow->Play(0, 0, 0), DS_OK);
    GetHeadlessAudio()->StepMs(1000);
    // 22050 frames at 4 bytes each is 88200 bytes, half of the two-second buffer.
    EXPECT_EQ(PlayCursor(slow), 22050u * 4);
}

TEST_F(AudioTest, WriteCursorLeadsOnlyWhilePlaying) {
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Make(Pcm(2, 44100, 16), 44100 * 4, &b), DS_OK);
    ASSERT_EQ(b->SetCurrentPosition(4000), DS_OK);
    DWORD play = 0, write = 0;
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 4000u);
    EXPECT_EQ(write, 4000u);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_GT(write, play);
    // While playing, the write cursor is ahead of the play cursor by whole frames, and by at most
    // 1200 of them.
    EXPECT_EQ((write - play) % 4, 0u);
    EXPECT_LE(write - play, 4u * 1200);
    // A position equal to the buffer's size is refused.
    EXPECT_EQ(b->SetCurrentPosition(44100 * 4), DSERR_INVALIDPARAM);
}

TEST_F(AudioTest, LostBuffersRefuseLockAndPlayUntilRestored) {
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), Counting(2 * 100));
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    GetHeadlessAudio()->LoseBuffers();
    EXPECT_EQ(Status(b), DSBSTATUS_BUFFERLOST);
    void* p1 = nullptr;
    DWORD n1 = 0;
    // A lost buffer refuses Lock and Play with DSERR_BUFFERLOST until Restore is called.
    EXPECT_EQ(b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DS_OK);
    EXPECT_EQ(Status(b), 0u);
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
    // After Restore the buffer plays again from frame 0, whose first sample is 1.
    EXPECT_EQ(Run(1)[0], 1);
}

TEST_F(AudioTest, PrimaryBufferNeedsPriorityForItsFormatAndSetsTheMasterVolume) {
    DSBUFFERDESC desc{20, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME, 0, 0, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(m_Device->CreateSoundBuffer(&desc, &primary), DS_OK);
    m_Buffers.push_back(primary);
    WAVEFORMATEX mix = Pcm(2, 44100, 16);
    // The primary buffer's format can be set only after DSSCL_PRIORITY is granted.
    EXPECT_EQ(primary->SetFormat(&mix), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(m_Device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&mix), DS_OK);
    WAVEFORMATEX bad = Pcm(2, 44100, 12);
    EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
    EXPECT_EQ(primary->SetVolume(-600), DS_OK);
    EXPECT_EQ(primary->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(primary->SetVolume(1), DSERR_INVALIDPARAM);
    LONG v = 0;
    EXPECT_EQ(primary->GetVolume(&v), DS_OK);
    EXPECT_EQ(v, -600);
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), std::vector<std::int16_t>(8, 20000));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The primary's volume of -600 acts as the master volume, giving the same 10023 as a -600
    // buffer volume.
    EXPECT_EQ(Run(1)[0], 10023);
    void* p = nullptr;
    DWORD n = 0;
    EXPECT_EQ(primary->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    desc.dwBufferBytes = 100;
    IDirectSoundBuffer* wrong = nullptr;
    // A primary buffer must be created with a byte size of 0.
    EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &wrong), DSERR_INVALIDPARAM);
}

TEST_F(AudioTest, NoDeviceMeansNoDirectSound) {
    GetHeadlessAudio()->SetDeviceAvailable(false);
    // The pointer starts out non-null so the test can see that a failed create clears it.
    IDirectSound* device = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(&device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    // Buffers of an earlier device still work.
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), Counting(4));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // Index 1 is frame 0's right sample, which Counting set to 2.
    EXPECT_EQ(Run(1)[1], 2);
}

TEST_F(AudioTest, RealTimeModeMovesCursorsByItself) {
    std::vector<std::int16_t> pcm = Counting(2 * 2205);  // 50 ms
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), pcm);
    GetHeadlessAudio()->StartCapture();
    GetHeadlessAudio()->SetRealTime(true);
    // While in real-time mode, stepping by hand is refused and returns false.
    EXPECT_FALSE(GetHeadlessAudio()->Step(10));
    std::uint64_t start = GetAudioMixer().GetFramesMixed();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The real clock pulls the sound through (about 50 ms; generous for slow builds).
    ASSERT_TRUE(GetAudioMixer().WaitFramesMixed(start + 2205 + 441, 10000));
    EXPECT_EQ(Status(b), 0u);
    GetHeadlessAudio()->SetRealTime(false);
    std::vector<std::int16_t> out = GetHeadlessAudio()->StopCapture();
    // Silence comes before Play takes effect; the sound starts with its first sample, 1, the first
    // non-zero value.
    auto first = std::find_if(out.begin(), out.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_GE(out.end() - first, static_cast<long>(pcm.size()));
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), first));
}

// The desktop output through SDL's file-writing driver: what the device is
// given is the mix, converted by SDL only when the device asks for another format.
TEST(SdlAudioOutput, PlaysATestToneThroughSdl) {
    CTempFolder folder;
    std::string file = folder.GetPath() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    CAudioMixer mixer;

    // A 441 Hz tone, 100 frames per period, looping.
    auto voice = std::make_shared<CAudioVoice>();
    voice->format = Pcm(2, 44100, 16);
    voice->frames = 100;
    voice->data.resize(400);
    for (int i = 0; i < 100; ++i) {
        // At 44100 frames per second, a period of 100 frames is 441 Hz. Both channels get the same
        // little-endian 16-bit sample.
        auto s = static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * i / 100)));
        for (int c = 0; c < 2; ++c) {
            voice->data[4 * i + 2 * c] = static_cast<BYTE>(s & 0xFF);
            voice->data[4 * i + 2 * c + 1] = static_cast<BYTE>((s >> 8) & 0xFF);
        }
    }
    // The voice is filled in by hand, so its playback frequency is set directly before the voice
    // is added to the mixer.
    CAudioMixer::SetFrequencyLocked(*voice, 44100);
    voice->looping = true;
    voice->playing = true;
    mixer.AddVoice(voice);
    CSdlAudioOutput output(mixer);
    ASSERT_TRUE(output.Open());
    ASSERT_TRUE(output.HasDevice()) << "SDL's disk driver is missing";
    EXPECT_EQ(output.GetDriverName(), "disk");

    // SDL's thread pulls a few periods; closing the device flushes the file.
    EXPECT_TRUE(mixer.WaitFramesMixed(4 * 1024, 10000));
    output.Close();
    mixer.RemoveVoice(voice.get());
    unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // SDL writes silence while the device is still paused; the tone starts with
    // its frame 0 (a zero) just before the first sample that is not.
    auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t v) { return v != 0; });
    ASSERT_NE(first, samples.end());
    // Frame 0 of the tone is sin(0) = 0, so the tone starts one frame before the first non-zero
    // sample.
    const std::size_t start = static_cast<std::size_t>(first - samples.begin()) / 2 - 1;
    ASSERT_GE(samples.size() / 2, start + 4096);
    // From there every frame written is the tone, period after period.
    for (std::size_t f = 0; f < 4096; ++f) {
        // Frame f of the output should be frame f % 100 of the tone, rebuilt from its two
        // little-endian bytes.
        std::int16_t expected = static_cast<std::int16_t>(voice->data[4 * (f % 100)] | (voice->data[4 * (f % 100) + 1] << 8));
        ASSERT_EQ(samples[2 * (start + f)], expected) << f;
        ASSERT_EQ(samples[2 * (start + f) + 1], expected) << f;
    }
}
