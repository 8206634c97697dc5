// The software mixer behind the sound buffers: every playing voice is resampled
// to the output rate (linear interpolation), scaled by its volume, pan and the
// master volume, and summed with saturation into 16-bit stereo. The output
// (SDL's callback, the headless sink, or a silent real-time clock) pulls frames
// with Mix; play cursors move only as frames are mixed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"

// One secondary buffer's sound and its play state. data never changes size
// after creation; every other field is guarded by the mixer's lock.
class CAudioVoice {
public:
    std::vector<BYTE> data;
    WAVEFORMATEX format;
    DWORD flags = 0;
    DWORD frames = 0;  // whole frames in data
    DWORD frequency = 0;
    std::uint64_t step = 0;      // source frames per output frame, 32.32 fixed point
    std::uint64_t position = 0;  // source frame, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    bool lost = false;
    LONG volume = 0;
    LONG pan = 0;
    std::int32_t gainLeft = 65536;  // 16.16 fixed point, 65536 = unity
    std::int32_t gainRight = 65536;
};

// A stream of mix-format frames (interleaved 16-bit stereo at kMixRate) that a
// producer, such as a movie's decoder, pushes while the mixer plays them under
// the master volume. Every field is guarded by the mixer's lock.
class CAudioStream {
public:
    std::deque<std::int16_t> samples;  // queued, not yet played
    bool running = false;
    // Output frames pulled while running, silence of an empty queue included:
    // the time the stream has played.
    std::uint64_t played = 0;

    std::size_t QueuedFrames() const { return samples.size() / 2; }
};

class CAudioMixer {
public:
    CAudioMixer() = default;
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    // The lock that guards every voice's play state.
    std::mutex& GetLock() { return m_Lock; }

    void AddVoice(const std::shared_ptr<CAudioVoice>& voice);
    void RemoveVoice(const CAudioVoice* voice);
    void AddStream(const std::shared_ptr<CAudioStream>& stream);
    void RemoveStream(const CAudioStream* stream);

    // Mixes frames of interleaved stereo output and moves the playing voices on.
    void Mix(std::int16_t* out, DWORD frames);

    // Master volume in hundredths of a decibel (0 at start).
    void SetMasterVolume(LONG volume);
    LONG GetMasterVolume();

    // With the lock held: recomputes a voice's gains, step and cursors.
    void UpdateGainsLocked(CAudioVoice& voice) const;
    static void SetFrequencyLocked(CAudioVoice& voice, DWORD hz);
    // Cursor bytes of a voice; the write cursor leads the play cursor by what the
    // output may take in one pull.
    DWORD GetPlayCursorLocked(const CAudioVoice& voice) const;
    DWORD GetWriteCursorLocked(const CAudioVoice& voice) const;

    // Output frames the output pulls at a time (sets the write cursor's lead).
    void SetPullFrames(DWORD frames);

    // Marks every voice lost and stopped (a scripted device loss).
    void LoseAll();

    // Counts for tests that wait for another thread: cursor reads (a refill
    // thread's next pass) and output frames mixed (a real-time output's progress).
    // The waits give false after timeoutMs of real time.
    void NoteCursorRead();
    std::uint64_t GetCursorReads();
    bool WaitCursorReads(std::uint64_t target, DWORD timeoutMs);
    std::uint64_t GetFramesMixed();
    bool WaitFramesMixed(std::uint64_t target, DWORD timeoutMs);

private:
    void _MixVoice(CAudioVoice& voice, std::int32_t* acc, DWORD frames);
    void _MixStream(CAudioStream& stream, std::int32_t* acc, DWORD frames) const;

    std::mutex m_Lock;
    std::vector<std::shared_ptr<CAudioVoice>> m_Voices;
    std::vector<std::shared_ptr<CAudioStream>> m_Streams;
    LONG m_MasterVolume = 0;
    DWORD m_PullFrames = 441;
    std::condition_variable m_Progress;
    std::uint64_t m_CursorReads = 0;
    std::uint64_t m_FramesMixed = 0;
};

// The process's mixer, built on first use and kept to the end of the run.
CAudioMixer& GetAudioMixer();

// Amplitude factor of an attenuation in hundredths of a decibel, 16.16 fixed
// point rounded down: 0 gives exactly 65536, -10000 gives 0.
std::int32_t AttenuationToGain(LONG hundredthsOfDb);
