/*
 * Maps CFileBase's item-counted reads and writes onto CWin32File's byte counts, multiplying in 64
 * bits and converting back to items.
 */
#include "update/raw_file.h"

namespace trevlin {

bool CRawFile::Create(const std::string& name, bool truncate) { return m_File.Create(name, truncate); }

int CRawFile::Open(const std::string& name) { return m_File.OpenRead(name) ? 1 : 0; }

std::uint32_t CRawFile::Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    if (itemSize == 0 || count == 0 || !buffer) return 0;
    // The product in 64 bits: a request over 4 GiB is only ever short.
    std::uint64_t wanted = static_cast<std::uint64_t>(itemSize) * count;
    if (wanted <= 0xFFFFFFFFull && m_File.Read(buffer, static_cast<std::uint32_t>(wanted))) return count;
    std::uint32_t size = m_File.GetSize(), position = m_File.Tell();
    // The fallback applies only when fewer bytes remain than were asked for; then the rest is
    // read.
    if (size == 0xFFFFFFFF || position >= size || size - position >= wanted) return 0;
    std::uint32_t rest = size - position;
    if (!m_File.Read(buffer, rest)) return 0;
    // Whole items only: 10 bytes left with 4-byte items gives 2.
    return rest / itemSize;
}

std::uint32_t CRawFile::Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    if (itemSize == 0 || count == 0 || !buffer) return 0;
    std::uint64_t bytes = static_cast<std::uint64_t>(itemSize) * count;
    if (bytes > 0xFFFFFFFFull) return 0;
    return m_File.Write(buffer, static_cast<std::uint32_t>(bytes)) ? count : 0;
}

bool CRawFile::Seek(std::int32_t offset, int origin) {
    // Only origins 0 to 2 reach the platform seek.
    if (origin < 0 || origin > 2) return false;
    return m_File.Seek(offset, static_cast<DWORD>(origin));
}

}  // namespace trevlin
