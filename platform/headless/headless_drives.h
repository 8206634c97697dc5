// The headless drive table: "Z:" is the host root and every other letter is
// scripted by the test (a type and a host folder standing in for the medium).
// Type queries and path look-ups on scripted drives are counted, so tests can
// tell whether a drive was probed at all.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/drives.h"

class CHeadlessDrives : public CDriveTable {
public:
    UINT GetDriveType(char letter) override;
    bool GetDriveRoot(char letter, std::string& hostRoot) override;

    // Scripts letter (A to Y) as a drive of type over the host folder hostRoot.
    void ScriptDrive(char letter, UINT type, const std::string& hostRoot);
    // Forgets every scripted drive and zeroes the counts.
    void Reset();
    // GetDriveType calls since the last Reset.
    int GetTypeQueries() const;
    // Look-ups of roots of letters other than Z: since the last Reset.
    int GetRootLookups() const;

private:
    struct Drive {
        UINT type;
        std::string hostRoot;
    };
    mutable std::mutex m_Lock;
    std::map<char, Drive> m_Drives;
    int m_TypeQueries = 0;
    int m_RootLookups = 0;
};

std::unique_ptr<CDriveTable> CreateHeadlessDriveTable();
// The drive table when the headless backend is installed, else null.
CHeadlessDrives* GetHeadlessDrives();
