/*
 * Maps drive letters onto the host. GetDriveTypeA turns a root string into an upper-case letter
 * and asks the drive table of the current backend. ParseMountTable and AssignOpticalLetters turn
 * the host's mount list into optical drive letters. The table is built under a lock and tied to
 * the backend's headless flag at build time.
 */
#include "platform/drives.h"

#include <cctype>
#include <memory>
#include <mutex>

#include "platform/backend.h"
#include "platform/gtk/mount_drives.h"
#include "platform/headless/headless_drives.h"

CDriveTable& GetDriveTable() {
    static std::mutex lock;
    static std::unique_ptr<CDriveTable> table;
    static bool tableIsHeadless = false;
    std::lock_guard<std::mutex> guard(lock);
    bool headless = GetBackend().IsHeadless();
    // The table is replaced, not only created. When the backend's headless flag differs from the
    // one it was built for, the old table is destroyed.
    if (!table || tableIsHeadless != headless) {
        table = headless ? CreateHeadlessDriveTable() : CreateMountDriveTable();
        tableIsHeadless = headless;
    }
    return *table;
}

UINT GetDriveTypeA(const char* root) {
    // Only the first two characters are checked, so "d:", "D:\" and "D:\anything" all reach the
    // table as 'D'.
    if (!root || !std::isalpha(static_cast<unsigned char>(root[0])) || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    return GetDriveTable().GetDriveType(static_cast<char>(std::toupper(static_cast<unsigned char>(root[0]))));
}

std::vector<OpticalDrive> AssignOpticalLetters(const std::vector<MountEntry>& entries) {
    std::vector<OpticalDrive> drives;
    char next = 'D';
    for (const auto& entry : entries) {
        // Non-optical entries take no letter. Once 'Y' has been given, the loop stops, so at most
        // 22 optical entries get letters and 'Z' stays with the host root.
        if (entry.type != "iso9660" && entry.type != "udf") continue;
        if (next > 'Y') break;
        drives.push_back({next++, entry.mountPoint});
    }
    return drives;
}

namespace {

// Mount-table fields escape space, tab, newline and backslash as "\ooo".
std::string DecodeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash: "\040" becomes one space (4*8+0 = 32). A
        // backslash not followed by three octal digits, or giving 256 or more, is copied
        // unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool octal = true;
            int value = 0;
            for (std::size_t k = 1; k <= 3; ++k) {
                char c = field[i + k];
                if (c < '0' || c > '7') {
                    octal = false;
                    break;
                }
                value = value * 8 + (c - '0');
            }
            if (octal && value < 256) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

}  // namespace

std::vector<MountEntry> ParseMountTable(const std::string& text) {
    std::vector<MountEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        std::size_t pos = 0;
        // Only the first three whitespace-separated fields are collected: device, mount point and
        // file system type. The rest of the line is ignored.
        while (pos < line.size() && fields.size() < 3) {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            std::size_t fieldEnd = pos;
            while (fieldEnd < line.size() && line[fieldEnd] != ' ' && line[fieldEnd] != '\t') ++fieldEnd;
            if (fieldEnd > pos) fields.push_back(line.substr(pos, fieldEnd - pos));
            pos = fieldEnd;
        }
        // Blank or short lines are skipped.
        if (fields.size() < 3) continue;
        // Only the mount point is unescaped; the type is kept as written.
        entries.push_back({DecodeMountField(fields[1]), fields[2]});
    }
    return entries;
}
