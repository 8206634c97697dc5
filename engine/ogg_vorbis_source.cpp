/*
 * Decodes Vorbis data with libvorbisfile while reading through a CFile, so every byte comes
 * through the engine's file layer. Open loads the file and hands libvorbisfile four static
 * callbacks that get this object as their data source. It then checks the stream and builds a
 * 16-bit PCM format. Read pulls decoded bytes, Seek and Tell work in milliseconds, and Close tears
 * down the decoder before the file. Each method that uses the decoder after Open checks
 * m_StreamOpen first, since m_Stream holds nothing usable until ov_open_callbacks succeeds.
 */
#include "engine/ogg_vorbis_source.h"

#include <climits>
#include <cmath>

#include "engine/file.h"

COggVorbisSource::~COggVorbisSource() { Close(); }

// Each callback recovers the object from the data-source pointer given to ov_open_callbacks and,
// when there is no file, just returns 0 or -1.
std::size_t COggVorbisSource::_ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source) {
    auto* self = static_cast<COggVorbisSource*>(source);
    if (!self || !self->m_File || size == 0) return 0;
    return self->m_File->Read(buffer, size, count);
}

int COggVorbisSource::_SeekCallback(void* source, ogg_int64_t offset, int origin) {
    auto* self = static_cast<COggVorbisSource*>(source);
    if (!self || !self->m_File) return -1;
    return self->m_File->Seek(static_cast<long>(offset), origin) ? 0 : -1;
}

int COggVorbisSource::_CloseCallback(void* source) {
    auto* self = static_cast<COggVorbisSource*>(source);
    if (self && self->m_File) self->m_File->Close();
    return 0;
}

long COggVorbisSource::_TellCallback(void* source) {
    auto* self = static_cast<COggVorbisSource*>(source);
    if (!self || !self->m_File) return -1;
    return static_cast<long>(self->m_File->Tell());
}

bool COggVorbisSource::Open(const std::string& name) {
    Close();
    m_File = new CFile;
    if (!m_File->Load(name)) {
        delete m_File;
        m_File = nullptr;
        return false;
    }
    ov_callbacks callbacks{&_ReadCallback, &_SeekCallback, &_CloseCallback, &_TellCallback};
    if (ov_open_callbacks(this, &m_Stream, nullptr, 0, callbacks) != 0) {
        // A failed open leaves the stream state cleared and the file to us.
        Close();
        return false;
    }
    m_StreamOpen = true;
    vorbis_info* info = ov_seekable(&m_Stream) ? ov_info(&m_Stream, -1) : nullptr;
    // Only mono or stereo is accepted; the rate cap keeps channels x 2 x rate, which is at most 4
    // x rate, within LONG_MAX.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > LONG_MAX / 4) {
        Close();
        return false;
    }
    WORD channels = static_cast<WORD>(info->channels);
    DWORD rate = static_cast<DWORD>(info->rate);
    // Example: stereo at 44100 Hz gives 176400 bytes a second and a 4-byte block.
    m_Format = WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, channels * 2u * rate, static_cast<WORD>(channels * 2), 16, 18};
    if (!IsPlayablePcmFormat(m_Format)) {
        Close();
        return false;
    }
    double total = GetTotalSeconds() * m_Format.nAvgBytesPerSec;
    // Example: 2.5 s at 176400 bytes a second gives 441000; a total outside the range leaves 0.
    m_TotalBytes = total > 0.0 && total < 9.0e15 ? static_cast<std::int64_t>(total) : 0;
    Seek(0);
    return true;
}

void COggVorbisSource::Close() {
    if (m_StreamOpen) {
        ov_clear(&m_Stream);  // closes the file through the callback
        m_StreamOpen = false;
    }
    // Deleted only after ov_clear, whose close callback still reaches m_File.
    if (m_File) {
        m_File->Close();
        delete m_File;
        m_File = nullptr;
    }
    m_TotalBytes = 0;
}

void COggVorbisSource::GetFormat(WAVEFORMATEX* format) {
    if (format) *format = m_Format;
}

double COggVorbisSource::GetTotalSeconds() {
    if (!m_StreamOpen) return 0.0;
    double seconds = ov_time_total(&m_Stream, -1);
    return seconds > 0.0 && std::isfinite(seconds) ? seconds : 0.0;
}

int COggVorbisSource::GetTotalMs() { return SecondsToMs(GetTotalSeconds()); }

DWORD COggVorbisSource::Read(void* buffer, DWORD bytes, bool loop) {
    if (!buffer || bytes == 0 || !m_StreamOpen) return 0;
    auto* out = static_cast<char*>(buffer);
    DWORD sum = 0;
    int emptyRestarts = 0;
    int holes = 0;
    while (sum < bytes) {
        // ov_read takes an int length, so a single request is capped at INT_MAX.
        int want = static_cast<int>(std::min<DWORD>(bytes - sum, INT_MAX));
        int link = 0;
        // The arguments ask for little-endian, 2-byte, signed samples.
        long n = ov_read(&m_Stream, out + sum, want, 0, 2, 1, &link);
        if (n == OV_HOLE) {
            // A gap in the data: decoding goes on after it.
            if (++holes > 64) break;
            continue;
        }
        if (n < 0) break;  // a damaged stream ends the read
        if (n == 0) {
            // A non-looping read returns what it has once the stream ends.
            if (!loop || ++emptyRestarts > 2 || !Seek(0)) break;
            continue;
        }
        sum += static_cast<DWORD>(n);
        // Any data resets both counters, so only failures in a row count toward the limits.
        emptyRestarts = 0;
        holes = 0;
    }
    return sum;
}

bool COggVorbisSource::Seek(DWORD ms) {
    if (!m_StreamOpen) return false;
    return ov_time_seek(&m_Stream, static_cast<double>(ms / 1000)) == 0;
}

DWORD COggVorbisSource::Tell() {
    if (!m_StreamOpen) return 0;
    double seconds = ov_time_tell(&m_Stream);
    return seconds > 0.0 ? static_cast<DWORD>(SecondsToMs(seconds)) : 0;
}
