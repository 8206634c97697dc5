/*
 * Makes sound-file bytes for fixtures. MakePcmFormat and FramesForMs give a format and a frame
 * count, CountingPcm or ToneSamples give the samples, WaveFile wraps PCM bytes in a 44-byte RIFF
 * header that can be broken in one chosen way, and OggVorbisFile encodes 16-bit samples through
 * libvorbis and libogg into one logical stream. ParseWaveDefect maps a command-line name onto the
 * defect enum.
 */
#include "tools/datagen/sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace {

// Writes a 16-bit value little-endian; PutDword writes its low half, then its high half.
void PutWord(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutDword(std::string& out, std::uint32_t v) {
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

struct DefectName {
    const char* name;
    EWaveDefect defect;
};
// Names searched in order by ParseWaveDefect; each name maps to one defect.
constexpr DefectName kDefects[] = {
    {"none", EWaveDefect::None},
    {"not-riff", EWaveDefect::NotRiff},
    {"no-data-tag", EWaveDefect::NoDataTag},
    {"truncated-header", EWaveDefect::TruncatedHeader},
    {"size-beyond-file", EWaveDefect::SizeBeyondFile},
    {"trailing-chunk", EWaveDefect::TrailingChunk},
    {"compressed", EWaveDefect::Compressed},
    {"zero-byte-rate", EWaveDefect::ZeroByteRate},
};

}  // namespace

WAVEFORMATEX MakePcmFormat(WORD channels, DWORD rate, WORD bits) {
    // Bytes per frame: 2 channels of 16 bits give 4, so at 44100 Hz the byte rate is 176400.
    WORD align = static_cast<WORD>(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 18};
}

std::string CountingPcm(const WAVEFORMATEX& format, DWORD frames) {
    std::string pcm;
    // Samples counts every channel's sample, so stereo interleaves the counting pattern across the
    // channels.
    std::size_t samples = static_cast<std::size_t>(frames) * format.nChannels;
    if (format.wBitsPerSample == 16) {
        pcm.reserve(samples * 2);
        for (std::size_t i = 0; i < samples; ++i) PutWord(pcm, static_cast<std::uint32_t>(i % 32767 + 1));
    } else {
        pcm.reserve(samples);
        // The 8-bit values run from 129 to 255 and never hit 128, the unsigned silence value.
        for (std::size_t i = 0; i < samples; ++i) pcm.push_back(static_cast<char>(128 + i % 127 + 1));
    }
    return pcm;
}

std::vector<std::int16_t> ToneSamples(WORD channels, DWORD rate, DWORD frames, double hz, double amplitude) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (DWORD f = 0; f < frames; ++f) {
        // Each frame's value is computed once and copied to every channel.
        auto s = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * f / rate)));
        for (WORD c = 0; c < channels; ++c) samples[static_cast<std::size_t>(f) * channels + c] = s;
    }
    return samples;
}

// Widened to 64 bits before multiplying: 44100 Hz times 100000 ms would not fit in 32 bits. At
// 44100 Hz, 250 ms gives 11025 frames.
DWORD FramesForMs(DWORD rate, DWORD ms) { return static_cast<DWORD>(static_cast<std::uint64_t>(rate) * ms / 1000); }

std::string WaveFile(const WAVEFORMATEX& format, const std::string& pcm, EWaveDefect defect) {
    WAVEFORMATEX f = format;
    if (defect == EWaveDefect::Compressed) f.wFormatTag = 2;
    if (defect == EWaveDefect::ZeroByteRate) f.nAvgBytesPerSec = 0;
    // A 20-byte LIST chunk whose size field says 12, appended after the samples and counted in the
    // RIFF size.
    const std::string trailer = defect == EWaveDefect::TrailingChunk ? std::string("LIST\x0c\0\0\0INFOISFT\0\0\0\0", 20) : "";
    std::string out;
    out += defect == EWaveDefect::NotRiff ? "RIFX" : "RIFF";
    // 36 counts "WAVE", the 8-byte fmt chunk header with its 16-byte body, and the 8-byte data
    // chunk header.
    PutDword(out, static_cast<std::uint32_t>(36 + pcm.size() + trailer.size()));
    out += "WAVEfmt ";
    PutDword(out, 16);
    PutWord(out, f.wFormatTag);
    PutWord(out, f.nChannels);
    PutDword(out, f.nSamplesPerSec);
    PutDword(out, f.nAvgBytesPerSec);
    PutWord(out, f.nBlockAlign);
    PutWord(out, f.wBitsPerSample);
    // 30 bytes keep the 12-byte RIFF header, the fmt chunk header and 10 of the 16 format bytes;
    // the RIFF size written above still counts the whole file.
    if (defect == EWaveDefect::TruncatedHeader) return out.substr(0, 30);
    out += defect == EWaveDefect::NoDataTag ? "dat_" : "data";
    // Only the data size lies here; the RIFF size still matches the bytes that follow.
    PutDword(out, defect == EWaveDefect::SizeBeyondFile ? 0x7FFFFFF0u : static_cast<std::uint32_t>(pcm.size()));
    out += pcm;
    out += trailer;
    return out;
}

bool ParseWaveDefect(const std::string& name, EWaveDefect& defect) {
    for (const auto& d : kDefects) {
        if (name == d.name) {
            defect = d.defect;
            return true;
        }
    }
    return false;
}

std::string OggVorbisFile(WORD channels, DWORD rate, const std::vector<std::int16_t>& samples, float quality) {
    std::string out;
    // A zero channel count is refused before the frame count below divides by it.
    if (channels == 0) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "qvdata");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51564441);  // a fixed serial number keeps the output reproducible
    ogg_page og;
    ogg_packet op;

    auto writePage = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    // The three header packets are flushed before any audio goes in, so the audio starts on a page
    // of its own.
    ogg_stream_packetin(&os, &headerCode);
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    // Trailing samples that do not make a whole frame are ignored.
    const std::size_t frames = samples.size() / channels;
    constexpr std::size_t kPiece = 1024;
    bool eos = false;
    for (std::size_t done = 0; !eos;) {
        // At most 1024 frames go to the encoder per round; when all are in, n is 0 and wrote(0)
        // tells the encoder the stream has ended.
        std::size_t n = std::min(kPiece, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (WORD c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // Pages are taken only while full; once the page marked end-of-stream is written,
                // no more are taken.
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // After the end was signalled, the remaining partly filled pages are flushed and the loop
        // ends.
        if (n == 0) {
            while (ogg_stream_flush(&os, &og) != 0) writePage(og);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
