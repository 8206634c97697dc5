// WAVE files in the canonical 44-byte layout: "RIFF" first, the format block
// taken at offset 20, and the "data" tag searched in 4-byte steps from offset 36.
// The samples end at the end of the data chunk or of the file, whichever comes
// first, so trailing chunks are never played.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/file.h"
#include "engine/sound_source.h"

class CWaveSource : public CSoundSource {
public:
    CWaveSource() = default;
    ~CWaveSource() override;
    CWaveSource(const CWaveSource&) = delete;
    CWaveSource& operator=(const CWaveSource&) = delete;

    // Refuses a file that is not RIFF, has no "data" tag, or whose format the
    // mixer cannot play.
    bool Open(const std::string& name) override;
    // The same over a file already open (taken over; closed on failure).
    bool OpenFile(std::unique_ptr<CFileBase> file);
    void Close() override;
    void GetFormat(WAVEFORMATEX* format) override;
    double GetTotalSeconds() override;
    int GetTotalMs() override;
    DWORD Read(void* buffer, DWORD bytes, bool loop) override;
    bool Seek(DWORD ms) override;
    DWORD Tell() override;

    // Reads the tag and format block.
    bool ReadHeader();
    // Finds the "data" tag and leaves the file at the first sample byte.
    bool FindData();

    DWORD GetDataSize() const { return m_DataSize; }
    DWORD GetDataStart() const { return m_DataStart; }

private:
    bool _ToDataStart();

    std::unique_ptr<CFileBase> m_File;
    WAVEFORMATEX m_Format;
    DWORD m_DataSize = 0;  // as far as the file holds it
    DWORD m_DataStart = 0;
};
