// Ogg Vorbis files decoded by libvorbisfile, reading through the file front so
// that sounds inside ".dat" archives play like plain files. Only seekable
// streams open; PCM comes out 16-bit signed little-endian.
#pragma once

#include <cstdint>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/sound_source.h"

class CFile;

class COggVorbisSource : public CSoundSource {
public:
    COggVorbisSource() = default;
    ~COggVorbisSource() override;
    COggVorbisSource(const COggVorbisSource&) = delete;
    COggVorbisSource& operator=(const COggVorbisSource&) = delete;

    bool Open(const std::string& name) override;
    void Close() override;
    void GetFormat(WAVEFORMATEX* format) override;
    double GetTotalSeconds() override;
    int GetTotalMs() override;
    // Skips holes in the data and stops at other decoding errors; a looping read
    // gives up after two restarts in a row that yield nothing.
    DWORD Read(void* buffer, DWORD bytes, bool loop) override;
    bool Seek(DWORD ms) override;
    DWORD Tell() override;

    std::int64_t GetTotalBytes() const { return m_TotalBytes; }

private:
    static std::size_t _ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source);
    static int _SeekCallback(void* source, ogg_int64_t offset, int origin);
    static int _CloseCallback(void* source);
    static long _TellCallback(void* source);

    CFile* m_File = nullptr;
    OggVorbis_File m_Stream;
    bool m_StreamOpen = false;
    WAVEFORMATEX m_Format;
    std::int64_t m_TotalBytes = 0;
};
