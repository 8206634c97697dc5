// qvdata wave / ogg: write test sounds; qvdata sound: decode a sound through the
// game's file front and sources, once from start to end, to raw 16-bit PCM.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sound_source.h"
#include "platform/encoding.h"
#include "tools/datagen/command.h"
#include "tools/datagen/sound_writer.h"

namespace {

// "--name value" pairs after the positional arguments.
bool Option(const std::vector<std::string>& args, const char* name, std::string& value) {
    // Every position is scanned, positional arguments included, and the first match wins; a name
    // given as the last argument has no value and counts as absent.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            value = args[i + 1];
            return true;
        }
    }
    return false;
}

bool NumberOption(const std::vector<std::string>& args, const char* name, long& value) {
    std::string text;
    // An absent option leaves the default in place and succeeds.
    if (!Option(args, name, text)) return true;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // A value given must be a whole, non-negative decimal number: "22050" passes, while "22050x"
    // and "-1" fail.
    return end && *end == 0 && value >= 0;
}

// The stream state after the write also reflects a failed open.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// With no OUT argument it returns 2 without printing a usage line.
int RunWave(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    // A frames value of -1 means "use --ms"; since NumberOption rejects negatives, any --frames
    // given takes precedence over --ms.
    long channels = 2, rate = 44100, bits = 16, ms = 1000, frames = -1;
    std::string defectName = "none";
    EWaveDefect defect = EWaveDefect::None;
    Option(args, "--defect", defectName);
    // Besides parsing, the values are checked against ranges: one or two channels, 8 or 16 bits,
    // and a rate of 1 to 1000000 Hz.
    if (!NumberOption(args, "--channels", channels) || !NumberOption(args, "--rate", rate) ||
        !NumberOption(args, "--bits", bits) || !NumberOption(args, "--ms", ms) ||
        !NumberOption(args, "--frames", frames) || !ParseWaveDefect(defectName, defect) || channels < 1 ||
        channels > 2 || (bits != 8 && bits != 16) || rate < 1 || rate > 1000000) {
        std::fprintf(stderr, "qvdata wave: bad option\n");
        return 2;
    }
    WAVEFORMATEX format = MakePcmFormat(static_cast<WORD>(channels), static_cast<DWORD>(rate), static_cast<WORD>(bits));
    DWORD count = frames >= 0 ? static_cast<DWORD>(frames) : FramesForMs(format.nSamplesPerSec, static_cast<DWORD>(ms));
    // The counting samples are generated first, and WaveFile then wraps them in a file with the
    // chosen defect.
    if (!WriteBytes(args[0], WaveFile(format, CountingPcm(format, count), defect))) {
        std::fprintf(stderr, "qvdata wave: cannot write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

int RunOgg(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    // The tone defaults to 440 Hz; only channels and rate are range-checked.
    long channels = 2, rate = 44100, ms = 1000, hz = 440;
    if (!NumberOption(args, "--channels", channels) || !NumberOption(args, "--rate", rate) ||
        !NumberOption(args, "--ms", ms) || !NumberOption(args, "--hz", hz) || channels < 1 || channels > 2 ||
        rate < 1 || rate > 1000000) {
        std::fprintf(stderr, "qvdata ogg: bad option\n");
        return 2;
    }
    DWORD frames = FramesForMs(static_cast<DWORD>(rate), static_cast<DWORD>(ms));
    std::string bytes = OggVorbisFile(static_cast<WORD>(channels), static_cast<DWORD>(rate),
                                      ToneSamples(static_cast<WORD>(channels), static_cast<DWORD>(rate), frames,
                                                  static_cast<double>(hz)));
    // An empty result means encoding failed, which is reported together with write failures.
    if (bytes.empty() || !WriteBytes(args[0], bytes)) {
        std::fprintf(stderr, "qvdata ogg: cannot encode or write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

int RunSound(const std::vector<std::string>& args) {
    // Exactly DATADIR, PATH and OUT are required; anything else returns 2 silently.
    if (args.size() != 3) return 2;
    namespace fs = std::filesystem;
    std::error_code ec;
    // OUT is made absolute before DATADIR is entered, so a relative OUT refers to where the tool
    // was started.
    fs::path out = fs::absolute(args[2], ec);
    fs::current_path(args[0], ec);
    if (ec) {
        std::fprintf(stderr, "qvdata sound: no folder %s\n", args[0].c_str());
        return 1;
    }
    CSoundFileOpener source;
    // This one-argument conversion returns the Shift-JIS text directly, with no separate success
    // result.
    if (!source.Open(Utf8ToSjis(args[1]))) {
        std::fprintf(stderr, "qvdata sound: %s does not open as a sound\n", args[1].c_str());
        return 1;
    }
    WAVEFORMATEX format{};
    source.GetFormat(&format);
    // One pass: a read without looping comes back short at the end of the sound.
    std::string pcm;
    std::vector<char> piece(64 * 1024);
    for (;;) {
        // Reads are in 64 KiB pieces, with false asking the source not to loop.
        DWORD n = source.Read(piece.data(), static_cast<DWORD>(piece.size()), false);
        if (format.wBitsPerSample == 8) {
            // Widened as the mixer hears it.
            for (DWORD i = 0; i < n; ++i) {
                // Unsigned 8-bit samples become signed 16-bit: 0 gives -32768, 128 gives 0 and 255
                // gives 32512, each stored low byte first.
                int s = (static_cast<unsigned char>(piece[i]) - 128) * 256;
                pcm.push_back(static_cast<char>(s & 0xFF));
                pcm.push_back(static_cast<char>((s >> 8) & 0xFF));
            }
        } else {
            // Samples that are not 8-bit are appended as read.
            pcm.append(piece.data(), n);
        }
        // A short read marks the end; a sound that is an exact multiple of 64 KiB takes one more
        // read that returns 0.
        if (n < piece.size()) break;
    }
    if (!WriteBytes(out.string(), pcm)) {
        std::fprintf(stderr, "qvdata sound: cannot write %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("wave", "OUT.wav [--channels 1|2] [--rate HZ] [--bits 8|16] [--ms MS | --frames N] [--defect NAME]",
               "writes a WAVE file of a counting pattern (defects: none, not-riff, no-data-tag, truncated-header, "
               "size-beyond-file, trailing-chunk, compressed, zero-byte-rate)",
               RunWave);
QVDATA_COMMAND("ogg", "OUT.ogg [--channels 1|2] [--rate HZ] [--ms MS] [--hz TONE]",
               "writes an Ogg Vorbis file of a sine tone", RunOgg);
QVDATA_COMMAND("sound", "DATADIR PATH OUT.raw",
               "decodes the sound at engine path PATH in DATADIR once, through the game's file front, to 16-bit PCM",
               RunSound);
