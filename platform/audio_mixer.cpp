/*
 * Mixes every playing voice and running stream into 16-bit stereo for CAudioMixer. Mix holds the
 * lock and works in chunks of up to 1024 frames in a 32-bit accumulator. Each voice goes, by
 * channel count and sample width, to a whole-frame path or an interpolating one, and streams are
 * added at the master volume. The sum is then clamped into the output. Positions are 32.32 fixed
 * point and move only as frames are mixed, and UpdateGainsLocked turns master volume, volume and
 * pan into the 16.16 gains the mixing loops read.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// Sizes both the accumulator in Mix and the sample copy in MixWhole; Mix never passes more than
// this many frames, which keeps MixWhole's run inside its array.
constexpr DWORD kChunkFrames = 1024;
// 1.0 in 32.32 fixed point: a step of exactly kOne means the source plays at kMixRate.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

// Sample of channel c of frame f, as a signed 16-bit value.
template <int Bits>
inline std::int32_t SampleAt(const BYTE* data, DWORD f, int channels, int c) {
    if constexpr (Bits == 16) {
        const BYTE* p = data + (static_cast<std::size_t>(f) * channels + c) * 2;
        if constexpr (std::endian::native == std::endian::little) {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        } else {
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
        }
    } else {
        // 8-bit PCM is unsigned with 128 as silence: byte 255 becomes 127<<8 = 32512, byte 0
        // becomes -32768.
        return (static_cast<std::int32_t>(data[static_cast<std::size_t>(f) * channels + c]) - 128) << 8;
    }
}

// Adds one frame (left, right) scaled by the gains.
inline void Accumulate(std::int32_t* acc, std::int32_t left, std::int32_t right, std::int32_t gl, std::int32_t gr) {
    // Gains are 16.16, so the shift restores sample scale; the product fits in 32 bits because
    // 32767 * 65536 < 2^31.
    acc[0] += (left * gl) >> 16;
    acc[1] += (right * gr) >> 16;
}

// Frames at the source rate: step through whole frames without interpolation.
template <int Channels, int Bits>
DWORD MixWhole(const CAudioVoice& v, std::int32_t* acc, DWORD frames, DWORD& frame) {
    // Stops at the end of data so the caller can wrap or stop the voice; returns fewer than frames
    // in that case.
    DWORD run = std::min(frames, v.frames - frame);
    const BYTE* data = v.data.data();
    if constexpr (Bits == 16 && std::endian::native == std::endian::little) {
        // Whole 16-bit samples: copied out once, so the loop below vectorises.
        std::int16_t samples[kChunkFrames * Channels];
        std::memcpy(samples, data + static_cast<std::size_t>(frame) * Channels * 2, run * Channels * 2);
        const std::int32_t gl = v.gainLeft, gr = v.gainRight;
        for (DWORD i = 0; i < run; ++i) {
            std::int32_t l = samples[i * Channels];
            std::int32_t r = Channels == 2 ? samples[i * Channels + 1] : l;
            acc[2 * i] += (l * gl) >> 16;
            acc[2 * i + 1] += (r * gr) >> 16;
        }
        frame += run;
        return run;
    }
    for (DWORD i = 0; i < run; ++i, ++frame) {
        std::int32_t l = SampleAt<Bits>(data, frame, Channels, 0);
        std::int32_t r = Channels == 2 ? SampleAt<Bits>(data, frame, Channels, 1) : l;
        Accumulate(acc + 2 * i, l, r, v.gainLeft, v.gainRight);
    }
    return run;
}

// Any other rate: linear interpolation between a frame and the next (the first
// one again when looping, the same one at the end of a one-shot buffer).
template <int Channels, int Bits>
void MixInterpolated(CAudioVoice& v, std::int32_t* acc, DWORD frames) {
    const BYTE* data = v.data.data();
    const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
    std::uint64_t pos = v.position;
    for (DWORD i = 0; i < frames; ++i) {
        DWORD f = static_cast<DWORD>(pos >> 32);
        // Neighbour frame: with 100 frames and f = 99, g is 0 when looping and 99 otherwise.
        DWORD g = f + 1 < v.frames ? f + 1 : (v.looping ? 0 : f);
        // Only the top 16 bits of the fraction weight the blend: halfway between frames gives
        // 32768, so l = l0 + (l1 - l0) / 2.
        std::int64_t frac = static_cast<std::int64_t>((pos >> 16) & 0xFFFF);
        std::int32_t l0 = SampleAt<Bits>(data, f, Channels, 0);
        std::int32_t l1 = SampleAt<Bits>(data, g, Channels, 0);
        std::int32_t l = l0 + static_cast<std::int32_t>(((l1 - l0) * frac) >> 16);
        std::int32_t r = l;
        if constexpr (Channels == 2) {
            std::int32_t r0 = SampleAt<Bits>(data, f, Channels, 1);
            std::int32_t r1 = SampleAt<Bits>(data, g, Channels, 1);
            r = r0 + static_cast<std::int32_t>(((r1 - r0) * frac) >> 16);
        }
        Accumulate(acc + 2 * i, l, r, v.gainLeft, v.gainRight);
        pos += v.step;
        // A one-shot voice stops at 0 and the rest of the chunk stays silent; a looping one wraps,
        // keeping its fraction.
        if (pos >= end) {
            if (!v.looping) {
                v.playing = false;
                v.position = 0;
                return;
            }
            pos %= end;
        }
    }
    v.position = pos;
}

template <int Channels, int Bits>
void MixFormat(CAudioVoice& v, std::int32_t* acc, DWORD frames) {
    // The whole-frame path needs an exact rate match and a position on a frame boundary; a step of
    // kOne with a leftover fraction still interpolates.
    if (v.step != kOne || (v.position & 0xFFFFFFFFu) != 0) {
        MixInterpolated<Channels, Bits>(v, acc, frames);
        return;
    }
    DWORD frame = static_cast<DWORD>(v.position >> 32);
    DWORD done = 0;
    // A short looping buffer may restart several times within one chunk.
    while (done < frames) {
        done += MixWhole<Channels, Bits>(v, acc + 2 * done, frames - done, frame);
        if (frame >= v.frames) {
            frame = 0;
            if (!v.looping) {
                v.playing = false;
                break;
            }
        }
    }
    // The fraction stays zero, so the next call can take this path again.
    v.position = static_cast<std::uint64_t>(frame) << 32;
}

// A voice that nobody hears still moves on.
void Advance(CAudioVoice& v, DWORD frames) {
    const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
    // Same position arithmetic as mixing but reads no samples, so a silent voice's cursors still
    // move and a one-shot still stops.
    std::uint64_t pos = v.position + v.step * frames;
    if (pos >= end) {
        if (!v.looping) {
            v.playing = false;
            v.position = 0;
            return;
        }
        pos %= end;
    }
    v.position = pos;
}

}  // namespace

std::int32_t AttenuationToGain(LONG hundredthsOfDb) {
    if (hundredthsOfDb >= 0) return 65536;
    // Hundredths of a decibel over 2000 gives the amplitude exponent: -600 gives floor(65536 *
    // 10^-0.3) = 32845, and -10000 rounds down to 0.
    double gain = 65536.0 * std::pow(10.0, static_cast<double>(hundredthsOfDb) / 2000.0);
    return static_cast<std::int32_t>(std::floor(gain));
}

void CAudioMixer::AddVoice(const std::shared_ptr<CAudioVoice>& voice) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Gains are set before the voice is in the list, so Mix never sees it with stale gains.
    UpdateGainsLocked(*voice);
    m_Voices.push_back(voice);
}

void CAudioMixer::RemoveVoice(const CAudioVoice* voice) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Matches by identity; a voice that is not in the list leaves it unchanged.
    std::erase_if(m_Voices, [voice](const std::shared_ptr<CAudioVoice>& v) { return v.get() == voice; });
}

void CAudioMixer::AddStream(const std::shared_ptr<CAudioStream>& stream) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Streams.push_back(stream);
}

void CAudioMixer::RemoveStream(const CAudioStream* stream) {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::erase_if(m_Streams, [stream](const std::shared_ptr<CAudioStream>& s) { return s.get() == stream; });
}

void CAudioMixer::_MixStream(CAudioStream& s, std::int32_t* acc, DWORD frames) const {
    // Streams take the master volume only, with no pan or volume of their own.
    const std::int32_t gain = AttenuationToGain(m_MasterVolume);
    // Counts samples, two per frame, capped at what is queued; played still advances by the full
    // frames, so an empty queue's silence counts as time played.
    const std::size_t take = std::min<std::size_t>(frames, s.QueuedFrames()) * 2;
    for (std::size_t i = 0; i < take; ++i) acc[i] += (static_cast<std::int32_t>(s.samples[i]) * gain) >> 16;
    s.samples.erase(s.samples.begin(), s.samples.begin() + static_cast<std::ptrdiff_t>(take));
    s.played += frames;
}

void CAudioMixer::Mix(std::int16_t* out, DWORD frames) {
    std::int32_t acc[kChunkFrames * 2];
    std::unique_lock<std::mutex> lock(m_Lock);
    // Counted under the lock before the notify below, so a woken waiter sees the new total.
    m_FramesMixed += frames;
    while (frames > 0) {
        DWORD n = std::min(frames, kChunkFrames);
        std::fill(acc, acc + 2 * n, 0);
        for (auto& voice : m_Voices)
            if (voice->playing) _MixVoice(*voice, acc, n);
        for (auto& stream : m_Streams)
            if (stream->running) _MixStream(*stream, acc, n);
        // Saturates: two full-scale voices summing to 65534 give 32767 rather than wrapping.
        for (DWORD i = 0; i < 2 * n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
        out += 2 * n;
        frames -= n;
    }
    // Unlocking first lets woken waiters take the lock at once.
    lock.unlock();
    m_Progress.notify_all();
}

void CAudioMixer::_MixVoice(CAudioVoice& v, std::int32_t* acc, DWORD frames) {
    // An empty buffer stops at once; this also keeps the modulo by its length in Advance and the
    // cursors away from zero.
    if (v.frames == 0) {
        v.playing = false;
        return;
    }
    // Both sides fully attenuated, as at -10000: positions move without any mixing.
    if (v.gainLeft == 0 && v.gainRight == 0) {
        Advance(v, frames);
        return;
    }
    bool stereo = v.format.nChannels == 2;
    bool wide = v.format.wBitsPerSample == 16;
    // Formats are assumed to be those CreateSoundBuffer admits: 1 or 2 channels, 8 or 16 bits.
    if (stereo && wide) MixFormat<2, 16>(v, acc, frames);
    else if (stereo) MixFormat<2, 8>(v, acc, frames);
    else if (wide) MixFormat<1, 16>(v, acc, frames);
    else MixFormat<1, 8>(v, acc, frames);
}

void CAudioMixer::SetMasterVolume(LONG volume) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MasterVolume = volume;
    // Every voice's gains include the master volume, so each one is recomputed.
    for (auto& v : m_Voices) UpdateGainsLocked(*v);
}

LONG CAudioMixer::GetMasterVolume() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MasterVolume;
}

void CAudioMixer::UpdateGainsLocked(CAudioVoice& v) const {
    // Pan attenuates one side only: with volume -1000, pan 500 and master 0, left gets -1500 and
    // right -1000; sums above 0 give unity.
    LONG base = m_MasterVolume + v.volume;
    v.gainLeft = AttenuationToGain(base - std::max<LONG>(v.pan, 0));
    v.gainRight = AttenuationToGain(base + std::min<LONG>(v.pan, 0));
}

void CAudioMixer::SetFrequencyLocked(CAudioVoice& v, DWORD hz) {
    v.frequency = hz;
    // 32.32 ratio of source to output rate: 22050 Hz gives kOne / 2, half a source frame per
    // output frame.
    v.step = (static_cast<std::uint64_t>(hz) << 32) / kMixRate;
}

DWORD CAudioMixer::GetPlayCursorLocked(const CAudioVoice& v) const {
    // The fraction is dropped: whole frames times nBlockAlign bytes.
    return static_cast<DWORD>(v.position >> 32) * v.format.nBlockAlign;
}

DWORD CAudioMixer::GetWriteCursorLocked(const CAudioVoice& v) const {
    DWORD frame = static_cast<DWORD>(v.position >> 32);
    if (v.playing && v.frames > 0) {
        // The frames one pull takes at the voice's rate, and one more for the interpolation.
        std::uint64_t lead = (v.step * m_PullFrames >> 32) + 2;
        // Wraps modulo the buffer length, for one-shot buffers too.
        frame = static_cast<DWORD>((frame + lead) % v.frames);
    }
    return frame * v.format.nBlockAlign;
}

void CAudioMixer::SetPullFrames(DWORD frames) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PullFrames = frames;
}

void CAudioMixer::LoseAll() {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto& v : m_Voices) {
        // Lost voices stay in the list with their positions kept.
        v->lost = true;
        v->playing = false;
    }
}

void CAudioMixer::NoteCursorRead() {
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        ++m_CursorReads;
    }
    m_Progress.notify_all();
}

std::uint64_t CAudioMixer::GetCursorReads() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_CursorReads;
}

bool CAudioMixer::WaitCursorReads(std::uint64_t target, DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(m_Lock);
    // The predicate survives spurious wakeups; one condition variable serves both counters, so
    // each notify rechecks whichever wait is pending.
    return m_Progress.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_CursorReads >= target; });
}

std::uint64_t CAudioMixer::GetFramesMixed() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_FramesMixed;
}

bool CAudioMixer::WaitFramesMixed(std::uint64_t target, DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Progress.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_FramesMixed >= target; });
}

CAudioMixer& GetAudioMixer() {
    // Never destroyed: the output's thread may still pull from it while the
    // process exits.
    static CAudioMixer* mixer = new CAudioMixer;
    return *mixer;
}
