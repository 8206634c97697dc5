/*
 * Edits Shift-JIS path strings byte by byte. Every loop asks IsLead and skips the trail byte of a
 * double-byte character, so a trail byte that equals a backslash or a letter is never changed or
 * taken as a separator. Most functions normalise with SlashToBackslash and CollapseBackslashes
 * before looking for the last separator. GetFullPath and ResolvePath add the platform's full-path
 * and current-folder lookups.
 */
#include "update/path_utility.h"

#include <cstring>

#include "platform/encoding.h"
#include "platform/paths.h"

namespace trevlin {

namespace {

bool IsLead(const std::string& s, std::size_t i) {
    // A lead byte in the last position has no trail byte, so it is examined as a single byte.
    return IsShiftJisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size();
}

std::string Swap(std::string s, char from, char to) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i))
            ++i;
        else if (s[i] == from)
            s[i] = to;
    }
    return s;
}

}  // namespace

std::string SlashToBackslash(std::string s) { return Swap(std::move(s), '/', '\\'); }
std::string BackslashToSlash(std::string s) { return Swap(std::move(s), '\\', '/'); }

std::string CollapseBackslashes(std::string s) {
    bool previous = false;
    std::size_t i = 0;
    while (i < s.size()) {
        if (IsLead(s, i)) {
            i += 2;
            previous = false;
        } else if (s[i] == '\\') {
            // The test i > 1 keeps a second backslash at index 1, which preserves a leading
            // network prefix; later runs shrink to one backslash.
            if (previous && i > 1) {
                s.erase(i, 1);
                continue;
            }
            previous = true;
            ++i;
        } else {
            previous = false;
            ++i;
        }
    }
    return s;
}

bool IsAbsolutePath(const std::string& s) {
    if (s.size() <= 1) return false;
    if (s[0] == '\\' && s[1] == '\\') return true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i))
            ++i;
        else if (s[i] == ':')
            return true;
    }
    return false;
}

std::string GetParentFolder(std::string s) {
    s = CollapseBackslashes(SlashToBackslash(std::move(s)));
    std::size_t leading = 0;
    while (leading < s.size() && s[leading] == '\\') ++leading;
    std::size_t cut = std::string::npos;
    for (std::size_t i = leading; i < s.size(); ++i) {
        if (IsLead(s, i))
            ++i;
        else if (s[i] == '\\' && i + 1 < s.size())
            cut = i;
    }
    return cut == std::string::npos ? s : s.substr(0, cut);
}

namespace {

std::string MapLetters(std::string s, char from, char to, int shift) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i))
            ++i;
        else if (s[i] >= from && s[i] <= to)
            s[i] = static_cast<char>(s[i] + shift);
    }
    return s;
}

// Index of the last single-byte c, or npos.
std::size_t FindLast(const std::string& s, char c) {
    std::size_t found = std::string::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i))
            ++i;
        else if (s[i] == c)
            found = i;
    }
    return found;
}

}  // namespace

std::string ToLowerPath(std::string s) { return MapLetters(std::move(s), 'A', 'Z', 'a' - 'A'); }
std::string ToUpperPath(std::string s) { return MapLetters(std::move(s), 'a', 'z', 'A' - 'a'); }

std::string GetFullPath(const std::string& s) {
    if (s.empty()) return {};
    if (IsAbsolutePath(s)) return CollapseBackslashes(SlashToBackslash(s));
    return CollapseBackslashes(GetFullPathName(s));
}

void SplitDirectory(const std::string& path, std::string& folder, std::string& file) {
    std::string normalised = CollapseBackslashes(SlashToBackslash(path));
    std::size_t slash = FindLast(normalised, '\\');
    if (slash == std::string::npos) {
        std::size_t colon = FindLast(normalised, ':');
        // With no backslash, a drive prefix stays as the folder: "C:x.txt" gives folder "C:" and
        // file "x.txt".
        folder = colon == std::string::npos ? std::string() : normalised.substr(0, colon + 1);
        file = colon == std::string::npos ? normalised : normalised.substr(colon + 1);
        return;
    }
    folder = normalised.substr(0, slash);
    file = normalised.substr(slash + 1);
}

void SplitFileName(const std::string& path, std::string& name, std::string& extension) {
    std::string folder, file;
    SplitDirectory(path, folder, file);
    // Only the file part is searched, using the last dot: "x.tar.gz" gives "x.tar" and "gz".
    std::size_t dot = FindLast(file, '.');
    name = dot == std::string::npos ? file : file.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

namespace {

std::string RemoveBytes(std::string s, const char* bytes) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i)) {
            out.append(s, i, 2);
            ++i;
        } else if (!std::strchr(bytes, s[i]) || s[i] == 0) {
            out.push_back(s[i]);
        }
    }
    return out;
}

}  // namespace

std::string RemoveSpaces(std::string s) { return RemoveBytes(std::move(s), " "); }
std::string RemoveTabs(std::string s) { return RemoveBytes(std::move(s), "\t"); }
std::string RemoveCR(std::string s) { return RemoveBytes(std::move(s), "\r"); }
std::string RemoveCRLF(std::string s) { return RemoveBytes(std::move(s), "\r\n"); }

std::string ToCrLf(std::string s) {
    // Existing '\r's go first, so a CRLF does not become CRCRLF.
    s = RemoveCR(std::move(s));
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s, i)) {
            out.append(s, i, 2);
            ++i;
            continue;
        }
        if (s[i] == '\n') out.push_back('\r');
        out.push_back(s[i]);
    }
    return out;
}

std::string GetDriveRoot(const std::string& path) {
    if (!IsAbsolutePath(path) || (path.size() > 1 && path[0] == '\\' && path[1] == '\\')) return {};
    std::size_t colon = FindLast(path, ':');
    // Only a single ':' at index 1 counts: "C:\x" gives "C:\".
    if (colon != 1) return {};
    return path.substr(0, 2) + "\\";
}

std::string GetRelativePath(const std::string& path, const std::string& base) {
    if (base.empty() || path.size() < base.size()) return {};
    if (ToLowerPath(path.substr(0, base.size())) != ToLowerPath(base)) return {};
    // When base lacks a trailing backslash, one more byte is skipped for the separator; a path
    // equal to base gives empty.
    std::size_t skip = base.size() + (base.back() == '\\' ? 0 : 1);
    return skip <= path.size() ? path.substr(skip) : std::string();
}

std::string ResolvePath(const std::string& base, const std::string& rel) {
    if (rel.empty()) return {};
    if (IsAbsolutePath(rel)) return rel;
    std::string result = SlashToBackslash(base.empty() ? GetCurrentDirectoryPath() : base);
    std::string rest = SlashToBackslash(rel);
    std::size_t i = 0;
    while (i < rest.size()) {
        // Each "..\" drops one level through GetParentFolder.
        if (rest.compare(i, 3, "..\\") == 0) {
            result = GetParentFolder(result);
            i += 3;
        } else if (rest.compare(i, 2, ".\\") == 0) {
            i += 2;
        } else {
            std::size_t next = i;
            while (next < rest.size()) {
                if (IsLead(rest, next)) {
                    next += 2;
                    continue;
                }
                if (rest[next] == '\\') break;
                ++next;
            }
            // Each segment is copied with its trailing backslash, and the doubled separators are
            // collapsed at the end. Example: base "C:\a" and rel "..\b\c" give "C:", then "C:\b\",
            // then "C:\b\c".
            std::size_t end = next < rest.size() ? next + 1 : rest.size();
            result += "\\" + rest.substr(i, end - i);
            i = end;
        }
    }
    return CollapseBackslashes(result);
}

}  // namespace trevlin
