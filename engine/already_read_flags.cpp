/*
 * Keeps one bit per command position in a byte buffer. The buffer is filled from the flag file
 * when the object is made and written back when it goes. Only the first m_ByteCount bytes are ever
 * read, written or addressed by a bit.
 */
#include "engine/already_read_flags.h"

#include "engine/file.h"
#include "engine/utility.h"
#include "platform/wintypes.h"

CAlreadyReadFlags::CAlreadyReadFlags(const std::string& scriptName, long scriptSize) {
    // The byte count rounds down, so a 100-byte script gives 12 bytes (bits 0 to 95). A size of
    // zero or below gives 0 bytes: nothing is addressable, and Save makes an empty file.
    m_ByteCount = scriptSize > 0 ? static_cast<std::size_t>(scriptSize) / 8 : 0;
    std::string path = "save\\read\\" + scriptName;
    if (IsSafeDataPath(scriptName) && path.size() < MAX_PATH) m_Path = path;
    // The buffer holds at least 3 bytes and one more than the count. The extra bytes are never
    // loaded, saved or addressed.
    m_Flags.assign(std::max<std::size_t>(m_ByteCount + 1, 3), 0);
    Load();
}

CAlreadyReadFlags::~CAlreadyReadFlags() { Save(); }

void CAlreadyReadFlags::Load() {
    // Clearing first means a skipped or failed load leaves every flag unread rather than stale.
    std::fill(m_Flags.begin(), m_Flags.end(), 0);
    if (m_Path.empty() || m_ByteCount == 0) return;
    CFile file;
    if (!file.Load(m_Path.c_str())) return;
    // A longer file is accepted, and only its first m_ByteCount bytes are read.
    if (file.GetSize() < static_cast<long>(m_ByteCount)) return;
    if (file.Read(m_Flags.data(), 1, m_ByteCount) != m_ByteCount) std::fill(m_Flags.begin(), m_Flags.end(), 0);
}

void CAlreadyReadFlags::Save() {
    if (m_Path.empty()) return;
    std::string dir, name;
    SplitDirectory(dir, name, m_Path);
    // The directory chain is built first so that Create can succeed in a fresh save tree.
    CreateDirectoryTree(dir);
    CFile file;
    if (!file.Create(m_Path.c_str())) return;
    if (m_ByteCount > 0) file.Write(m_Flags.data(), 1, m_ByteCount);
    file.Close();
}

bool CAlreadyReadFlags::IsRead(int bit) const {
    // Bit 13 lives in byte 1 at bit 5; any bit past the counted bytes reads as unread.
    if (bit < 0 || static_cast<std::size_t>(bit / 8) >= m_ByteCount) return false;
    return (m_Flags[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1;
}

void CAlreadyReadFlags::SetRead(int bit, unsigned char value) {
    if (bit < 0 || static_cast<std::size_t>(bit / 8) >= m_ByteCount) return;
    unsigned char mask = static_cast<unsigned char>(1u << (bit % 8));
    auto& byte = m_Flags[static_cast<std::size_t>(bit / 8)];
    byte = value ? static_cast<unsigned char>(byte | mask) : static_cast<unsigned char>(byte & ~mask);
}

void CAlreadyReadFlags::ClearAll() { std::fill(m_Flags.begin(), m_Flags.end(), 0); }
