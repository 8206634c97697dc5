// The mixer against a plain copy of its output, and Ogg decoding through the
// game's file front (a plain file and an archive member, which is decoded into
// memory when opened) against libvorbisfile reading the file itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ogg_vorbis_source.h"
#include "platform/audio_mixer.h"
#include "platform/paths.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/sound_writer.h"

namespace {

// One second at 44.1 kHz; the output buffers hold two int16 values per frame, kSecond * 2.
constexpr DWORD kSecond = 44100;

// Builds a playing, looping voice holding one second of PCM from CountingPcm, with volume and pan
// control; it sets the voice's frequency to its own rate and adds it to the mixer, and the caller
// keeps the returned pointer.
std::shared_ptr<CAudioVoice> MakeVoice(CAudioMixer& mixer, WORD channels, DWORD rate, WORD bits, LONG volume, LONG pan) {
    auto voice = std::make_shared<CAudioVoice>();
    voice->format = MakePcmFormat(channels, rate, bits);
    voice->flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    std::string pcm = CountingPcm(voice->format, rate);  // one second, looping
    voice->data.assign(pcm.begin(), pcm.end());
    voice->frames = rate;
    voice->volume = volume;
    voice->pan = pan;
    voice->looping = true;
    voice->playing = true;
    CAudioMixer::SetFrequencyLocked(*voice, rate);
    mixer.AddVoice(voice);
    return voice;
}

void MixSixteenVoices(benchmark::State& state) {
    CAudioMixer mixer;
    const DWORD rates[] = {44100, 22050, 11025, 48000, 32000, 8000, 44100, 24000};
    std::vector<std::shared_ptr<CAudioVoice>> voices;
    // Voices alternate mono and stereo, cycle through the eight rates, and every third is 8-bit;
    // volume steps from 0 to -1200 by -300, and pan rises by 1250 from -10000, so voice 8 has pan
    // 0 and voice 15 has 8750.
    for (int i = 0; i < 16; ++i)
        voices.push_back(MakeVoice(mixer, static_cast<WORD>(1 + i % 2), rates[i % 8], i % 3 == 2 ? 8 : 16,
                                   -300 * (i % 5), -10000 + 1250 * i));
    std::vector<std::int16_t> out(kSecond * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kSecond);
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration mixes one second, so iterations per second of run time reads as the multiple
    // of real time.
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MixSixteenVoices)->Name("sound.mix/16 voices, 1 s")->Unit(benchmark::kMillisecond);

void MixOneUnityVoice(benchmark::State& state) {
    CAudioMixer mixer;
    // Stereo 16-bit at 44,100 with volume 0 and pan 0.
    auto voice = MakeVoice(mixer, 2, 44100, 16, 0, 0);
    std::vector<std::int16_t> out(kSecond * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kSecond);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MixOneUnityVoice)->Name("sound.mix/1 voice at unity, 1 s")->Unit(benchmark::kMillisecond);

void CopyOneSecond(benchmark::State& state) {
    std::vector<std::int16_t> in(kSecond * 2, 7), out(kSecond * 2);
    for (auto _ : state) {
        // 2 * 44,100 int16 values, 176,400 bytes.
        std::memcpy(out.data(), in.data(), out.size() * sizeof(std::int16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyOneSecond)->Name("sound.mix/=memcpy of 1 s of output")->Unit(benchmark::kMillisecond);

// A 10 s stereo tone, as a plain file and as a member of a folder archive, in a
// temporary folder that lives for the whole run.
class CSoundFolder {
public:
    static CSoundFolder& Get() {
        static CSoundFolder folder;
        return folder;
    }
    // Removes the folder at program exit; errors are ignored.
    ~CSoundFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    // Host path of the plain file; engine paths of the plain file and the member.
    std::string host, plain, member;

private:
    CSoundFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-sound-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
        // A 10 s, 440 Hz stereo tone encoded once; the same bytes go to plain/bgm/t.ogg and, as
        // the only member t.ogg, into packed/bgm.dat.
        std::string bytes = OggVorbisFile(2, 44100, ToneSamples(2, 44100, 10 * kSecond, 440));
        host = m_Path + "/plain/bgm/t.ogg";
        WriteHostFile(host, Bytes(bytes.begin(), bytes.end()));
        CArchiveWriter archive;
        archive.AddMember("t.ogg", Bytes(bytes.begin(), bytes.end()));
        WriteHostFile(m_Path + "/packed/bgm.dat", archive.Build());
        plain = HostToEnginePath(host);
        // The member is named as if bgm.dat were a folder bgm holding t.ogg.
        member = HostToEnginePath(m_Path + "/packed/bgm/t.ogg");
    }
    std::string m_Path;
};

void DecodeThroughFileFront(benchmark::State& state, bool fromArchive) {
    const std::string& name = fromArchive ? CSoundFolder::Get().member : CSoundFolder::Get().plain;
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        COggVorbisSource source;
        // A new source is made each iteration, so opening counts in the time; a failed open ends
        // the loop.
        if (!source.Open(name)) {
            state.SkipWithError("open failed");
            break;
        }
        // Reads 64 KiB at a time and stops at the first short read.
        while (source.Read(buffer.data(), static_cast<DWORD>(buffer.size()), false) == buffer.size()) {
        }
    }
}

void DecodeWithLibrary(benchmark::State& state) {
    const std::string& host = CSoundFolder::Get().host;
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        OggVorbis_File vf;
        if (ov_fopen(host.c_str(), &vf) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        int link = 0;
        // ov_read asks for little-endian, 16-bit signed samples and returns the bytes read; the
        // loop ends at 0, which is the end, or on a negative error.
        while (ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &link) > 0) {
        }
        // Releases the decoder and closes the file that ov_fopen opened.
        ov_clear(&vf);
    }
}

void Register() {
    // Registered at static initialisation, in milliseconds like the mixer entries.
    benchmark::RegisterBenchmark("sound.ogg/COggVorbisSource, plain file", DecodeThroughFileFront, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sound.ogg/COggVorbisSource, archive member", DecodeThroughFileFront, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sound.ogg/=ov_read over ov_fopen", DecodeWithLibrary)->Unit(benchmark::kMillisecond);
}

const bool g_Registered = (Register(), true);

}  // namespace
