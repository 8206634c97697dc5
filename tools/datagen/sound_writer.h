// Sound files for tests and the sample game: canonical WAVE files (with a
// counting pattern for byte-exact checks, and broken variants for the reader's
// error paths) and Ogg Vorbis files encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

// PCM format of channels, rate and bits (block alignment and byte rate follow).
WAVEFORMATEX MakePcmFormat(WORD channels, DWORD rate, WORD bits);

// frames of PCM whose every sample differs from its neighbours and is never
// silent: 16-bit sample i is (i mod 32767) + 1; 8-bit sample i is 128 + (i mod 127) + 1.
std::string CountingPcm(const WAVEFORMATEX& format, DWORD frames);
// Frames of a sine tone at hz, 16-bit, the same on every channel.
std::vector<std::int16_t> ToneSamples(WORD channels, DWORD rate, DWORD frames, double hz, double amplitude = 12000);
// Frames in a length of ms at a rate (rounded down).
DWORD FramesForMs(DWORD rate, DWORD ms);

// Ways to break a WAVE file.
enum class EWaveDefect {
    None,
    NotRiff,        // "RIFX" instead of "RIFF"
    NoDataTag,      // the data chunk is called "dat_"
    TruncatedHeader,  // the file ends inside the format block
    SizeBeyondFile,  // the data chunk claims 0x7FFFFFF0 bytes
    TrailingChunk,  // a "LIST" chunk after the samples
    Compressed,     // format tag 2
    ZeroByteRate,   // a format whose byte rate is 0
};

// A canonical 44-byte-header WAVE file around the PCM bytes.
std::string WaveFile(const WAVEFORMATEX& format, const std::string& pcm, EWaveDefect defect = EWaveDefect::None);
// Name of a defect for the command line ("none", "not-riff", ...); false when unknown.
bool ParseWaveDefect(const std::string& name, EWaveDefect& defect);

// An Ogg Vorbis file of interleaved 16-bit samples at a VBR quality (-0.1 to 1).
// Empty when the encoder refuses the format.
std::string OggVorbisFile(WORD channels, DWORD rate, const std::vector<std::int16_t>& samples, float quality = 0.4f);
