// The system settings: the bonus export folder and three switches, kept raw in
// "save\sys.sav" (344 bytes: the folder as 264 bytes of NUL-terminated
// Shift-JIS, the three switches as 32-bit values, 68 zero bytes). One object
// lives for the whole process; the program entry defines it so that it loads
// before the program starts and saves after it ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CSystemSettings {
public:
    static constexpr std::size_t kFolderSize = 264;
    static constexpr std::size_t kFileSize = 344;

    // Loads, and becomes the process-wide object while it lives.
    CSystemSettings();
    // Saves, and stops being the process-wide object.
    ~CSystemSettings();
    CSystemSettings(const CSystemSettings&) = delete;
    CSystemSettings& operator=(const CSystemSettings&) = delete;

    // A missing or short file sets the three switches on and keeps the folder.
    bool Load();
    bool Save() const;

    // Shift-JIS engine path of at most 263 bytes. A longer one is refused
    // (false, the folder unchanged): a cut path would name another folder.
    std::string GetFolder() const;
    bool SetFolder(const std::string& folder);
    bool GetStagingWaits() const { return m_StagingWaits != 0; }
    void SetStagingWaits(bool on) { m_StagingWaits = on ? 1 : 0; }
    bool GetMiniGames() const { return m_MiniGames != 0; }
    void SetMiniGames(bool on) { m_MiniGames = on ? 1 : 0; }
    bool GetBonusExport() const { return m_BonusExport != 0; }
    void SetBonusExport(bool on) { m_BonusExport = on ? 1 : 0; }

private:
    std::array<char, kFolderSize> m_Folder{};
    std::int32_t m_StagingWaits = 1;
    std::int32_t m_MiniGames = 1;
    std::int32_t m_BonusExport = 1;
    std::array<std::uint8_t, 68> m_Reserved{};
};

// The process-wide settings, or null when none exists.
CSystemSettings* GetSystemSettings();
const char* GetSystemSettingsPath();
