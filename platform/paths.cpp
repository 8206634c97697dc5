/*
 * Converts between host paths (UTF-8, "/" separators) and engine paths (Shift-JIS, "\" separators,
 * drive letter), and resolves engine names to full paths. Every scan steps over the second byte of
 * a Shift-JIS double-byte character, so a trail byte equal to "\" or "/" is never taken as a
 * separator. GetFullPathName converts separators, picks a root (a UNC prefix, a drive root or the
 * current folder's drive) and hands the rest to Collapse. GetFullPathNameA wraps it in the buffer
 * convention, and EngineToHostPath runs it first and then maps the drive letter through the drive
 * table.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/drives.h"
#include "platform/encoding.h"

namespace {

std::string ToBackslashes(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // A lead byte in the last position has no trail byte, so it is treated as a single byte.
        if (IsShiftJisLeadByte(c) && i + 1 < out.size()) {
            ++i;
        } else if (c == '/') {
            out[i] = '\\';
        }
    }
    return out;
}

// "c:x" counts as having a drive; "1:x" and "c" do not.
bool HasDrive(std::string_view s) {
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

// Joins the components onto root, dropping "." and empty names and resolving
// ".." without climbing above the root.
std::string Collapse(const std::string& root, std::string_view rest) {
    std::vector<std::string> parts = SplitPathComponents(rest);
    // A final "\" leaves an empty last part: "a\b\" splits into "a", "b", "". An empty rest gives
    // a single empty part, so trailing stays false.
    bool trailing = parts.size() > 1 && parts.back().empty();
    std::vector<std::string> kept;
    for (auto& part : parts) {
        // Example: root "Z:\" and rest "\a\.\b\..\c\" give parts "", "a", ".", "b", "..", "c", "",
        // which keep "a" and "c" and produce "Z:\a\c\".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." at the root is simply dropped, so "Z:\" with "..\x" gives "Z:\x".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::string out = root;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i) out += '\\';
        out += kept[i];
    }
    // The trailing separator is kept only when a name remains, so the root's own "\" is never
    // doubled.
    if (trailing && !kept.empty()) out += '\\';
    return out;
}

}  // namespace

// n separators give n + 1 parts, empty ones included: "" gives one empty part and "\a" gives ""
// and "a".
std::vector<std::string> SplitPathComponents(std::string_view text) {
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (c == '\\') {
            parts.push_back(std::move(current));
            current.clear();
        } else {
            current += text[i];
        }
    }
    parts.push_back(std::move(current));
    return parts;
}

std::string HostToEnginePath(std::string_view hostUtf8) {
    if (hostUtf8.empty() || hostUtf8[0] != '/') return {};
    std::string sjis;
    if (!Utf8ToSjis(hostUtf8, sjis)) return {};
    return Collapse(std::string{kHostDriveLetter, ':', '\\'}, ToBackslashes(sjis));
}

std::string GetCurrentDirectoryPath() {
    char host[PATH_MAX];
    // If getcwd fails, for instance on a folder longer than PATH_MAX, or the folder has no
    // Shift-JIS form, the host root is reported instead.
    if (!getcwd(host, sizeof(host))) return std::string(1, kHostDriveLetter) + ":\\";
    std::string path = HostToEnginePath(host);
    if (path.empty()) return std::string(1, kHostDriveLetter) + ":\\";
    return path;
}

std::string GetFullPathName(std::string_view name) {
    if (name.empty()) return {};
    std::string path = ToBackslashes(name);
    // Example: "\\srv\share\a\..\b" has the root "\\srv\share\" and the rest "a\..\b", giving
    // "\\srv\share\b". Without a share the name is returned with its separators converted and
    // nothing collapsed.
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // UNC: "\\server\share" is the root.
        std::size_t server = path.find('\\', 2);
        if (server == std::string::npos) return path;
        std::size_t share = path.find('\\', server + 1);
        if (share == std::string::npos) return path;
        return Collapse(path.substr(0, share + 1), std::string_view(path).substr(share + 1));
    }
    if (HasDrive(path)) {
        char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        // The root keeps the letter as it was typed, while the comparison below uses the
        // uppercased letter, so "z:" also counts as the host drive.
        std::string root = std::string(1, path[0]) + ":\\";
        std::string_view rest = std::string_view(path).substr(2);
        if (!rest.empty() && rest[0] == '\\') return Collapse(root, rest);
        // "X:name" is relative to the current folder of that drive, which is the
        // current folder on the host drive and the root elsewhere.
        if (drive == kHostDriveLetter) {
            std::string cwd = GetCurrentDirectoryPath();
            return Collapse(root, cwd.substr(3) + "\\" + std::string(rest));
        }
        return Collapse(root, rest);
    }
    std::string cwd = GetCurrentDirectoryPath();
    // Both results of GetCurrentDirectoryPath begin with a three-byte drive root such as "Z:\".
    std::string root = cwd.substr(0, 3);
    // A name beginning with "\" starts at the root of the current drive; its leading empty part is
    // dropped by Collapse.
    if (path[0] == '\\') return Collapse(root, path);
    return Collapse(root, cwd.substr(3) + "\\" + path);
}

DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** filePart) {
    if (!name || !*name) return 0;
    std::string full = GetFullPathName(name);
    // The needed size counts the NUL, while a successful call returns the length without it. For
    // example, "Z:\a" needs 5 bytes and returns 4 on success, so a result below size means the
    // path was written.
    if (full.size() + 1 > size || !buffer) return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        // Points just past the last "\": for "Z:\a\b.txt" filePart is "b.txt", and for a path
        // ending in "\" it points at the NUL.
        std::size_t last = 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(full[i]);
            if (IsShiftJisLeadByte(c) && i + 1 < full.size()) {
                ++i;
            } else if (c == '\\') {
                last = i + 1;
            }
        }
        *filePart = buffer + last;
    }
    return static_cast<DWORD>(full.size());
}

bool EngineToHostPath(std::string_view enginePath, std::string& hostUtf8) {
    std::string full = GetFullPathName(enginePath);
    // UNC results have no drive letter, so they fail here.
    if (full.size() < 3 || !HasDrive(full)) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
    std::string root;
    if (!GetDriveTable().GetDriveRoot(letter, root)) return false;
    std::string sjis = full.substr(3);
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(sjis[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < sjis.size()) {
            ++i;
        } else if (c == '\\') {
            sjis[i] = '/';
        }
    }
    std::string rest;
    if (!SjisToUtf8(sjis, rest)) return false;
    // A root that already ends in "/", such as "/" itself, gets no second slash.
    if (root.empty() || root.back() != '/') root += '/';
    hostUtf8 = root + rest;
    return true;
}
