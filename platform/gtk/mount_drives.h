// The desktop's drive table: "Z:" is the host root, optical media come from the
// host's mount table (read at each query, so discs inserted later are seen).
#pragma once

#include <memory>

#include "platform/drives.h"

class CMountDriveTable : public CDriveTable {
public:
    UINT GetDriveType(char letter) override;
    bool GetDriveRoot(char letter, std::string& hostRoot) override;

private:
    std::vector<OpticalDrive> _ReadOpticalDrives();
};

std::unique_ptr<CDriveTable> CreateMountDriveTable();
