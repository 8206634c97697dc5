/*
 * Path and text helpers that treat Shift-JIS double-byte characters as units. ForEachSingleByte
 * steps over each lead byte together with the byte after it, so a trail byte equal to "\", "/",
 * ":" or "." is never taken for a path character, and the case functions leave double-byte text
 * alone. GetParentPath and CreateDirectoryTree cut the result of GetFullPath at its backslashes.
 */
#include "engine/utility.h"

#include <cctype>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace {

inline bool IsLead(std::string_view s, std::size_t i) {
    return IsShiftJisLeadByte(static_cast<unsigned char>(s[i]));
}

// Calls f(index) for each single-byte character of s (double-byte pairs are skipped;
// a lead byte at the very end is taken as a single byte, as a lead before NUL ends
// the text).
template <typename F>
void ForEachSingleByte(std::string_view s, F f) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i)) {
            // A lead byte in the final position ends the walk without f being called for it.
            if (i + 1 >= s.size()) return;
            ++i;
            continue;
        }
        f(i);
    }
}

std::string Replace(std::string_view in, char from, char to) {
    std::string out(in);
    ForEachSingleByte(out, [&](std::size_t i) {
        if (out[i] == from) out[i] = to;
    });
    return out;
}

// Indexes of the single-byte "\" of s.
template <typename F>
void ForEachBackslash(std::string_view s, F f) {
    ForEachSingleByte(s, [&](std::size_t i) {
        if (s[i] == '\\') f(i);
    });
}

}  // namespace

void ToLowerPath(std::string& text) {
    ForEachSingleByte(text, [&](std::size_t i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 && std::isalpha(c)) text[i] = static_cast<char>(std::tolower(c));
    });
}

void ToUpperPath(std::string& text) {
    ForEachSingleByte(text, [&](std::size_t i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 && std::isalpha(c)) text[i] = static_cast<char>(std::toupper(c));
    });
}

std::string SlashToBackslash(std::string_view in) { return Replace(in, '/', '\\'); }

std::string BackslashToSlash(std::string_view in) { return Replace(in, '\\', '/'); }

std::string RemoveDoubleBackslash(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    bool afterSeparator = false;
    // A leading pair of backslashes is kept as the network prefix, and afterSeparator then drops
    // any further ones, so three leading backslashes become two.
    if (in.size() >= 2 && in[0] == '\\' && in[1] == '\\') {
        out = "\\\\";
        i = 2;
        afterSeparator = true;
    }
    for (; i < in.size(); ++i) {
        // A pair is copied whole, so its trail byte never counts as a separator; a lead byte with
        // nothing after it goes on as a single byte.
        if (IsLead(in, i) && i + 1 < in.size()) {
            out += in[i];
            out += in[++i];
            afterSeparator = false;
            continue;
        }
        if (in[i] == '\\') {
            // Later runs of backslashes collapse to one.
            if (afterSeparator) continue;
            afterSeparator = true;
        } else {
            afterSeparator = false;
        }
        out += in[i];
    }
    return out;
}

std::string GetFullPath(std::string_view name) {
    if (name.empty()) return {};
    bool hasColon = false;
    ForEachSingleByte(name, [&](std::size_t i) {
        if (name[i] == ':') hasColon = true;
    });
    // Any colon or a network prefix counts as absolute and is only normalized, so "C:/a//b"
    // becomes "C:\a\b" without asking the host; other names go to the host's full-path call.
    if (hasColon || (name.size() >= 2 && name[0] == '\\' && name[1] == '\\')) {
        return RemoveDoubleBackslash(SlashToBackslash(name));
    }
    return GetFullPathName(name);
}

bool GetParentPath(std::string& out, std::string_view path) {
    out.clear();
    std::string full = GetFullPath(path);
    std::size_t cut = std::string::npos;
    ForEachBackslash(full, [&](std::size_t i) {
        // A backslash in the last position is ignored, so "C:\a\b\" and "C:\a\b" both give "C:\a",
        // while "C:\" has no other backslash and gives false.
        if (i + 1 < full.size()) cut = i;
    });
    if (cut == std::string::npos || cut == 0) return false;
    if (cut == 1 && full[0] == '\\') return false;  // a lone "\"
    out = full.substr(0, cut);
    return true;
}

void CreateDirectoryTree(std::string_view path) {
    std::string full = GetFullPath(RemoveDoubleBackslash(SlashToBackslash(path)));
    std::size_t rootEnd = 0;  // index of the first byte after the root
    if (full.size() >= 3 && std::isalpha(static_cast<unsigned char>(full[0])) && full[1] == ':' && full[2] == '\\') {
        rootEnd = 3;
    } else if (full.size() >= 3 && full[0] == '\\' && full[1] == '\\') {
        std::size_t server = std::string::npos;
        ForEachBackslash(std::string_view(full).substr(2), [&](std::size_t i) {
            // Indexes are relative to the substring, hence the added 2: in "\\srv\share\a" the
            // first backslash after the prefix is at 5, and rootEnd is 6.
            if (server == std::string::npos) server = i + 2;
        });
        if (server == std::string::npos) return;
        rootEnd = server + 1;
    } else {
        // Neither a drive root nor a network path, so nothing is created.
        return;
    }
    ForEachBackslash(full, [&](std::size_t i) {
        // Each prefix ending before a backslash past the root is created, top first. Results are
        // not checked, so folders already there do not stop the walk, and the full path comes
        // last.
        if (i >= rootEnd) CreateDirectoryA(full.substr(0, i).c_str(), nullptr);
    });
    CreateDirectoryA(full.c_str(), nullptr);
}

namespace {

// Splits path like _splitpath: drive ("C:"), folder (with its final "\"), name, extension (with its dot).
struct PathParts {
    std::string drive, dir, name, ext;
};

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    std::size_t pos = 0;
    // A colon that is the trail byte of a double-byte first character is not a drive.
    if (path.size() >= 2 && path[1] == ':' && !IsLead(path, 0)) {
        parts.drive = std::string(path.substr(0, 2));
        pos = 2;
    }
    std::string_view rest = path.substr(pos);
    std::size_t lastSep = std::string::npos;
    std::size_t lastDot = std::string::npos;
    ForEachSingleByte(rest, [&](std::size_t i) {
        if (rest[i] == '\\' || rest[i] == '/') {
            lastSep = i;
            // A dot before the last separator belongs to a folder and is forgotten:
            // "C:\d.x\file.tar.gz" gives drive "C:", folder "\d.x\", name "file.tar" and extension
            // ".gz", while ".profile" gives an empty name.
            lastDot = std::string::npos;
        } else if (rest[i] == '.') {
            lastDot = i;
        }
    });
    std::size_t nameStart = lastSep == std::string::npos ? 0 : lastSep + 1;
    parts.dir = std::string(rest.substr(0, nameStart));
    if (lastDot != std::string::npos && lastDot >= nameStart) {
        parts.name = std::string(rest.substr(nameStart, lastDot - nameStart));
        parts.ext = std::string(rest.substr(lastDot));
    } else {
        parts.name = std::string(rest.substr(nameStart));
    }
    return parts;
}

}  // namespace

void SplitFileName(std::string& nameOut, std::string& extOut, std::string_view path) {
    PathParts parts = SplitPath(path);
    nameOut = parts.name;
    // The extension without its dot: "a.txt" gives "txt".
    extOut = parts.ext.empty() ? std::string() : parts.ext.substr(1);
}

void SplitDirectory(std::string& dirOut, std::string& fileOut, std::string_view path) {
    PathParts parts = SplitPath(path);
    dirOut = parts.drive + parts.dir;
    // Drop the final separator; the folder part always ends at a separator, never
    // inside a double-byte character, so its last byte is a real "\" or "/".
    if (!parts.dir.empty()) dirOut.pop_back();
    fileOut = parts.name + parts.ext;
}

bool IsSafeDataPath(std::string_view name) {
    // False for an empty name, a leading separator, a colon outside double-byte characters, or a
    // component that is exactly "..": "a/../b" and "C:x" give false, "a/..x" gives true.
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    bool safe = true;
    std::size_t componentStart = 0;
    auto endComponent = [&](std::size_t end) {
        if (name.substr(componentStart, end - componentStart) == "..") safe = false;
        componentStart = end + 1;
    };
    ForEachSingleByte(name, [&](std::size_t i) {
        if (name[i] == ':') safe = false;
        if (name[i] == '\\' || name[i] == '/') endComponent(i);
    });
    // Closes the last component, which has no separator after it.
    endComponent(name.size());
    return safe;
}

std::string GetModuleDirectory() {
    std::string dir, file;
    SplitDirectory(dir, file, GetModuleFileName());
    return dir;
}

CCriticalSection& GetStaticLock() {
    // Created on the first call and shared by every caller after it.
    static CCriticalSection lock;
    return lock;
}

bool BrowseForFolder(HWND owner, const std::string& title, std::string& pathOut) {
    return ChooseFolderDialog(owner, title, pathOut);
}
