// Drive letters. "Z:" is the host root; mounted optical media (the iso9660 and
// udf entries of the host's mount table) take letters from "D:" on, in table
// order. Every other letter has no root. The table is a service created on first
// use: the desktop reads the mount table, the headless backend is scripted.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

class CDriveTable {
public:
    virtual ~CDriveTable() = default;
    // DRIVE_* of an upper-case letter A to Z.
    virtual UINT GetDriveType(char letter) = 0;
    // Host folder (UTF-8, no final "/" except for "/") behind a letter; false when
    // the letter has no root.
    virtual bool GetDriveRoot(char letter, std::string& hostRoot) = 0;
};

// The table of the installed backend, built on first use.
CDriveTable& GetDriveTable();

// DRIVE_* of the drive of root ("D:\", "d:" or "D:\anything"); DRIVE_NO_ROOT_DIR
// for anything that does not start with a drive letter and a colon.
UINT GetDriveTypeA(const char* root);

// The letters the mount-table entries get: each entry is {mount point, file
// system type}; optical types take letters from D: on, at most up to Y:.
struct MountEntry {
    std::string mountPoint;
    std::string type;
};
struct OpticalDrive {
    char letter;
    std::string mountPoint;
};
std::vector<OpticalDrive> AssignOpticalLetters(const std::vector<MountEntry>& entries);
// Parses the text of /proc/self/mounts (octal escapes such as "\040" decoded).
std::vector<MountEntry> ParseMountTable(const std::string& text);
