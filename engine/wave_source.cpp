/*
 * Reads PCM samples from a RIFF WAVE file for the mixer. Open or OpenFile takes over the file, and
 * ReadHeader fills the format from fixed offsets. FindData then records where the samples begin
 * and how many bytes there are. Read, Seek and Tell work only within that range and convert byte
 * positions to milliseconds through the average byte rate.
 */
#include "engine/wave_source.h"

#include <algorithm>
#include <cstring>

#include "engine/file.h"

namespace {

// Little-endian field reads, independent of the host byte order.
WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Dword(const BYTE* p) { return Word(p) | (static_cast<DWORD>(Word(p + 2)) << 16); }

}  // namespace

CWaveSource::~CWaveSource() { Close(); }

bool CWaveSource::Open(const std::string& name) {
    Close();
    auto file = std::make_unique<CFile>();
    if (!file->Load(name)) return false;
    return OpenFile(std::move(file));
}

bool CWaveSource::OpenFile(std::unique_ptr<CFileBase> file) {
    Close();
    m_File = std::move(file);
    // Any failed step leaves the source closed, so a half-read header is never kept.
    if (!m_File || !ReadHeader() || !FindData()) {
        Close();
        return false;
    }
    return true;
}

void CWaveSource::Close() {
    if (m_File) m_File->Close();
    m_File.reset();
    m_DataSize = 0;
    m_DataStart = 0;
}

bool CWaveSource::ReadHeader() {
    if (!m_File) return false;
    m_File->Rewind();
    BYTE tag[4];
    if (m_File->Read(tag, 1, 4) != 4 || std::memcmp(tag, "RIFF", 4) != 0) return false;
    BYTE block[16];
    // Offset 20 is where the canonical layout places the format block, after "RIFF", the size,
    // "WAVE", "fmt " and the block length.
    if (!m_File->Seek(20, 0) || m_File->Read(block, 1, 16) != 16) return false;
    m_Format.wFormatTag = Word(block);
    m_Format.nChannels = Word(block + 2);
    m_Format.nSamplesPerSec = Dword(block + 4);
    m_Format.nAvgBytesPerSec = Dword(block + 8);
    m_Format.nBlockAlign = Word(block + 12);
    m_Format.wBitsPerSample = Word(block + 14);
    m_Format.cbSize = 18;
    // Anything else could not be played, and the length arithmetic divides by the byte rate.
    return IsPlayablePcmFormat(m_Format);
}

bool CWaveSource::FindData() {
    if (!m_File || !m_File->Seek(36, 0)) return false;
    BYTE tag[4];
    do {
        if (m_File->Read(tag, 1, 4) != 4) return false;  // no "data" before the end of the file
    } while (std::memcmp(tag, "data", 4) != 0);
    BYTE size[4];
    if (m_File->Read(size, 1, 4) != 4) return false;
    std::int64_t start = m_File->Tell();
    std::int64_t fileSize = m_File->GetSize();
    if (start < 0 || start > fileSize) return false;
    m_DataStart = static_cast<DWORD>(start);
    // The size is capped by what the file holds: a header claiming 1,000,000 bytes with 400,000
    // left after the tag gives 400,000.
    m_DataSize = static_cast<DWORD>(std::min<std::int64_t>(Dword(size), fileSize - start));
    return true;
}

void CWaveSource::GetFormat(WAVEFORMATEX* format) {
    if (format) *format = m_Format;
}

double CWaveSource::GetTotalSeconds() {
    if (m_Format.nAvgBytesPerSec == 0) return 0.0;
    return static_cast<double>(m_DataSize) / m_Format.nAvgBytesPerSec;
}

int CWaveSource::GetTotalMs() {
    if (m_Format.nAvgBytesPerSec == 0) return 0;
    // The product is formed in 64 bits, since 10,000,000 data bytes times 1000 would overflow 32;
    // at 176,400 bytes per second it gives 56,689 ms.
    return static_cast<int>(static_cast<std::uint64_t>(m_DataSize) * 1000 / m_Format.nAvgBytesPerSec);
}

DWORD CWaveSource::Read(void* buffer, DWORD bytes, bool loop) {
    if (!buffer || bytes == 0 || !m_File) return 0;
    auto* out = static_cast<BYTE*>(buffer);
    // end is the byte after the last sample; left is what remains of the data from the current
    // position, and 0 when the file is outside it.
    const std::int64_t end = static_cast<std::int64_t>(m_DataStart) + m_DataSize;
    DWORD total = 0;
    bool sinceStart = false;  // nothing read since the last return to the data start
    while (total < bytes) {
        std::int64_t pos = m_File->Tell();
        DWORD left = pos >= 0 && pos < end ? static_cast<DWORD>(end - pos) : 0;
        DWORD want = bytes - total;
        if (want <= left) {
            total += static_cast<DWORD>(m_File->Read(out + total, 1, want));
            break;
        }
        DWORD got = left > 0 ? static_cast<DWORD>(m_File->Read(out + total, 1, left)) : 0;
        total += got;
        if (got > 0) sinceStart = false;
        // Back to the first sample byte, for the next play or to go on looping.
        if (!_ToDataStart() || !loop || sinceStart) break;
        // Set after each return to the start and cleared by any byte read, so a second empty pass
        // in a row ends the loop instead of spinning on empty data.
        sinceStart = true;
    }
    return total;
}

bool CWaveSource::_ToDataStart() {
    // The header was searched once at Open; the file does not change under us.
    return m_File && m_File->Seek(static_cast<long>(m_DataStart), 0);
}

bool CWaveSource::Seek(DWORD ms) {
    if (!_ToDataStart()) return false;
    // Seeking works in whole seconds: 2500 ms at 176,400 bytes per second moves 352,800 bytes past
    // the data start, capped at the data size.
    std::int64_t offset = static_cast<std::int64_t>(ms / 1000) * m_Format.nAvgBytesPerSec;
    offset = std::min<std::int64_t>(offset, m_DataSize);
    return m_File->Seek(static_cast<long>(offset), 1);
}

DWORD CWaveSource::Tell() {
    if (!m_File || m_Format.nAvgBytesPerSec == 0) return 0;
    std::int64_t pos = m_File->Tell();
    // Positions at or before the data start report 0; otherwise 88,200 bytes past it at 176,400
    // bytes per second gives 500 ms.
    if (pos <= static_cast<std::int64_t>(m_DataStart)) return 0;
    return static_cast<DWORD>((pos - m_DataStart) * 1000 / m_Format.nAvgBytesPerSec);
}
