/*
 * Drives sound on a stepped clock. A fake application keeps a task list that runs only when pumped
 * or stepped. Stepping advances the headless clock, ticks the tasks and mixes exactly the frames
 * of each millisecond. There are bounded real-time waits for refill passes, and helpers that write
 * and decode fixtures and measure tone levels in captured samples.
 */
#include "tests/support/sound_kit.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/app_manager.h"
#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_backend.h"
#include "tools/datagen/sound_writer.h"

// Registered with the app manager for its whole life, so the manager can hand out its task list;
// the destructor unregisters it.
CFakeApp::CFakeApp() { CAppManager::RegisterApp(this); }

CFakeApp::~CFakeApp() { CAppManager::UnregisterApp(this); }

bool CFakeApp::PumpMessage() {
    m_Tasks.Tick();
    return true;
}

void StepSound(DWORD ms) {
    CHeadlessBackend* clock = GetHeadlessBackend();
    CTaskList* tasks = CAppManager::GetTaskList();
    for (DWORD i = 0; i < ms; ++i) {
        // Output frames follow the clock exactly: frame count at t is t * 44.1.
        DWORD before = clock->GetMilliseconds();
        clock->AdvanceClock(1);
        if (tasks) tasks->Tick();
        // The frames due are counted from time zero rather than per step, so rounding never
        // drifts. Millisecond 0 gives 0 to 44 (44 frames), millisecond 9 gives 396 to 441 (45
        // frames), and every 10 ms mixes exactly 441 frames.
        std::uint64_t from = static_cast<std::uint64_t>(before) * 441 / 10;
        std::uint64_t to = static_cast<std::uint64_t>(before + 1) * 441 / 10;
        GetHeadlessAudio()->Step(static_cast<DWORD>(to - from));
    }
}

bool WaitRefillPasses(int count) {
    std::uint64_t target = GetAudioMixer().GetCursorReads() + static_cast<std::uint64_t>(count);
    return GetAudioMixer().WaitCursorReads(target, 20000);
}

bool StepStream(DWORD ms, const std::function<bool()>& finished) {
    GetHeadlessAudio()->StepMs(ms);
    std::uint64_t target = GetAudioMixer().GetCursorReads() + 1;
    // The bound of 20000 is taken in slices of 50, so finished() is checked between slices.
    for (int waited = 0; waited < 20000; waited += 50) {
        if (GetAudioMixer().WaitCursorReads(target, 50)) return true;
        if (finished && finished()) return true;
    }
    return false;
}

std::vector<std::int16_t> FromFirstSound(const std::vector<std::int16_t>& capture) {
    auto first = std::find_if(capture.begin(), capture.end(), [](std::int16_t s) { return s != 0; });
    // Whole frames: back to the left sample of the first frame heard.
    std::size_t at = static_cast<std::size_t>(first - capture.begin()) & ~std::size_t{1};
    return std::vector<std::int16_t>(capture.begin() + static_cast<std::ptrdiff_t>(std::min(at, capture.size())),
                                     capture.end());
}

std::vector<std::int16_t> Samples(const std::string& pcm) {
    // An odd trailing byte makes no sample; the bytes 0x34 0x12 give 0x1234.
    std::vector<std::int16_t> samples(pcm.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(pcm[2 * i]) |
                                               (static_cast<unsigned char>(pcm[2 * i + 1]) << 8));
    return samples;
}

namespace {
void WriteHostFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

std::string WriteCountingWave(const std::string& path, WORD channels, DWORD rate, WORD bits, DWORD frames) {
    WAVEFORMATEX format = MakePcmFormat(channels, rate, bits);
    std::string pcm = CountingPcm(format, frames);
    WriteHostFile(path, WaveFile(format, pcm));
    return pcm;
}

std::string WriteOggTone(const std::string& path, WORD channels, DWORD rate, DWORD ms, double hz) {
    std::string bytes = OggVorbisFile(channels, rate, ToneSamples(channels, rate, FramesForMs(rate, ms), hz));
    WriteHostFile(path, bytes);
    return bytes;
}

std::string DecodeOggWithLibrary(const std::string& path, int* channels, long* rate) {
    std::string pcm;
    if (channels) *channels = 0;
    if (rate) *rate = 0;
    OggVorbis_File vf;
    // On a failed open the empty result is returned, with channels and rate left at 0; ov_clear is
    // only reached after a successful open.
    if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
    if (const vorbis_info* info = ov_info(&vf, -1)) {
        if (channels) *channels = info->channels;
        if (rate) *rate = info->rate;
    }
    char buffer[4096];
    int link = 0;
    for (;;) {
        // The arguments ask for little-endian, 16-bit, signed samples. The loop ends at the end of
        // the stream (0) or at any error (negative).
        long n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &link);
        if (n <= 0) break;
        pcm.append(buffer, static_cast<std::size_t>(n));
    }
    ov_clear(&vf);
    return pcm;
}

std::vector<double> HannWindow(std::size_t span) {
    std::vector<double> window(span);
    for (std::size_t i = 0; i < span; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(span - 1));
    return window;
}

double ToneLevel(const std::vector<double>& s, double rate, std::size_t begin, const std::vector<double>& window,
                 double hz) {
    const double c = 2 * std::cos(2 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < window.size(); ++i) {
        const double s0 = s[begin + i] * window[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // With c = 2cos(2πf/rate), the squared magnitude of the bin is s1² + s2² − c·s1·s2. A Hann
    // window halves a tone's coherent sum, so a tone of amplitude A gives about A·N/4, and the
    // factor 4/N turns that back into A. The max with 0 keeps rounding from taking the root of a
    // small negative.
    return 4 * std::sqrt(std::max(s1 * s1 + s2 * s2 - c * s1 * s2, 0.0)) / static_cast<double>(window.size());
}
