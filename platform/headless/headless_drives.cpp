/*
 * Answers drive queries from a map of scripted letters. The host-drive letter is fixed to the host
 * root "/" and is never stored in the map. Scripting, queries, Reset and the counters all go
 * through m_Lock.
 */
#include "platform/headless/headless_drives.h"

#include <cctype>

#include "platform/backend.h"
#include "platform/paths.h"

UINT CHeadlessDrives::GetDriveType(char letter) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Every type query is counted, the host letter included, whereas GetDriveRoot counts only the
    // other letters.
    ++m_TypeQueries;
    // No case folding happens here, so a lower-case letter finds no scripted drive and gives
    // DRIVE_NO_ROOT_DIR.
    if (letter == kHostDriveLetter) return DRIVE_FIXED;
    auto it = m_Drives.find(letter);
    return it == m_Drives.end() ? DRIVE_NO_ROOT_DIR : it->second.type;
}

bool CHeadlessDrives::GetDriveRoot(char letter, std::string& hostRoot) {
    if (letter == kHostDriveLetter) {
        hostRoot.assign(1, '/');
        return true;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_RootLookups;
    auto it = m_Drives.find(letter);
    if (it == m_Drives.end()) return false;
    hostRoot = it->second.hostRoot;
    return true;
}

void CHeadlessDrives::ScriptDrive(char letter, UINT type, const std::string& hostRoot) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Only letters from 'A' up to just before the host letter are kept; any other letter is
    // silently ignored, so the host drive cannot be overridden.
    if (letter < 'A' || letter >= kHostDriveLetter) return;
    std::string root = hostRoot;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Drives[letter] = Drive{type, root};
}

void CHeadlessDrives::Reset() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Drives.clear();
    m_TypeQueries = 0;
    m_RootLookups = 0;
}

int CHeadlessDrives::GetTypeQueries() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_TypeQueries;
}

int CHeadlessDrives::GetRootLookups() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RootLookups;
}

std::unique_ptr<CDriveTable> CreateHeadlessDriveTable() { return std::make_unique<CHeadlessDrives>(); }

CHeadlessDrives* GetHeadlessDrives() {
    if (!GetBackend().IsHeadless()) return nullptr;
    return static_cast<CHeadlessDrives*>(&GetDriveTable());
}
