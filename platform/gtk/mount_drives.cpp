/*
 * Answers drive queries: the host drive letter maps to "/", and optical drives are rebuilt from
 * the mount table on every call, so nothing is cached. Letters matching neither get
 * DRIVE_NO_ROOT_DIR or false.
 */
#include "platform/gtk/mount_drives.h"

#include <fstream>
#include <sstream>

#include "platform/paths.h"

std::vector<OpticalDrive> CMountDriveTable::_ReadOpticalDrives() {
    std::ifstream in("/proc/self/mounts");
    // Falls back to /etc/mtab when /proc/self/mounts cannot be opened.
    if (!in) in.open("/etc/mtab");
    std::ostringstream text;
    // Slurps the whole table so parsing works on one string.
    text << in.rdbuf();
    return AssignOpticalLetters(ParseMountTable(text.str()));
}

UINT CMountDriveTable::GetDriveType(char letter) {
    // The host letter is answered before any mount table read.
    if (letter == kHostDriveLetter) return DRIVE_FIXED;
    for (const auto& drive : _ReadOpticalDrives())
        if (drive.letter == letter) return DRIVE_CDROM;
    return DRIVE_NO_ROOT_DIR;
}

bool CMountDriveTable::GetDriveRoot(char letter, std::string& hostRoot) {
    if (letter == kHostDriveLetter) {
        hostRoot.assign(1, '/');
        return true;
    }
    for (const auto& drive : _ReadOpticalDrives()) {
        if (drive.letter == letter) {
            hostRoot = drive.mountPoint;
            return true;
        }
    }
    return false;
}

std::unique_ptr<CDriveTable> CreateMountDriveTable() { return std::make_unique<CMountDriveTable>(); }
