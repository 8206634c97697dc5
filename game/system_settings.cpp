/*
 * Holds the system settings as one process-wide object and moves them to and from the fixed
 * 344-byte image of save\sys.sav. The folder occupies bytes 0 to 263, and the three switches are
 * little-endian 32-bit values at 264, 268 and 272. Bytes 276 to 343 are kept as they were read.
 * The constructor loads and registers the object for GetSystemSettings; the destructor saves and
 * unregisters it.
 */
#include "game/system_settings.h"

#include <algorithm>
#include <cstring>

#include "engine/file.h"
#include "engine/utility.h"
#include "platform/encoding.h"

namespace {

CSystemSettings* s_Current = nullptr;

std::int32_t ReadInt(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

void WriteInt(std::uint8_t* p, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace

const char* GetSystemSettingsPath() { return "save\\sys.sav"; }

CSystemSettings* GetSystemSettings() { return s_Current; }

CSystemSettings::CSystemSettings() {
    Load();
    s_Current = this;
}

CSystemSettings::~CSystemSettings() {
    Save();
    // Cleared only when this object is still the registered one, so an earlier object's end does
    // not unregister a later one.
    if (s_Current == this) s_Current = nullptr;
}

bool CSystemSettings::Load() {
    std::array<std::uint8_t, kFileSize> bytes{};
    bool read = false;
    {
        CCDFallbackOff noCdRom;
        CFile file;
        // Anything less than the full 344 bytes counts as a failed read.
        read = file.Load(GetSystemSettingsPath()) && file.Read(bytes.data(), 1, kFileSize) == kFileSize;
    }
    if (!read) {
        m_StagingWaits = 1;
        m_MiniGames = 1;
        m_BonusExport = 1;
        m_Reserved.fill(0);
        return false;
    }
    std::memcpy(m_Folder.data(), bytes.data(), kFolderSize);
    m_Folder[kFolderSize - 1] = '\0';  // the file's folder may lack its terminator
    m_StagingWaits = ReadInt(bytes.data() + 264);
    m_MiniGames = ReadInt(bytes.data() + 268);
    m_BonusExport = ReadInt(bytes.data() + 272);
    std::memcpy(m_Reserved.data(), bytes.data() + 276, m_Reserved.size());
    return true;
}

bool CSystemSettings::Save() const {
    std::array<std::uint8_t, kFileSize> bytes{};
    std::memcpy(bytes.data(), m_Folder.data(), kFolderSize);
    WriteInt(bytes.data() + 264, m_StagingWaits);
    WriteInt(bytes.data() + 268, m_MiniGames);
    WriteInt(bytes.data() + 272, m_BonusExport);
    std::memcpy(bytes.data() + 276, m_Reserved.data(), m_Reserved.size());
    CreateDirectoryTree("save");
    CFile file;
    if (!file.Create(GetSystemSettingsPath())) return false;
    bool written = file.Write(bytes.data(), 1, bytes.size()) == bytes.size();
    return file.Close() == 0 && written;
}

std::string CSystemSettings::GetFolder() const { return std::string(m_Folder.data()); }

bool CSystemSettings::SetFolder(const std::string& folder) {
    // An embedded NUL is refused because GetFolder stops at the first NUL and would give back a
    // shorter path.
    if (folder.size() > kFolderSize - 1 || folder.find('\0') != std::string::npos) return false;
    // Zero-filled first so that no tail of a longer earlier folder remains after the new one.
    m_Folder.fill('\0');
    std::memcpy(m_Folder.data(), folder.data(), folder.size());
    return true;
}
