/*
 * Handles Shift-JIS path strings by scanning them byte by byte and stepping over the trail byte of
 * each double-byte character, so separator swaps, collapsing, absolute tests and parent cuts see
 * only single-byte characters. GetParentFolder builds on SlashToBackslash and CollapseBackslashes.
 */
#include "tools/update/path_utility.h"

#include "platform/encoding.h"

namespace trevlin {

namespace {

// A lead byte in the last position has no trail byte, so it is handled as a single-byte character.
bool IsLead(const std::string& s, std::size_t i) {
    return IsShiftJisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size();
}

std::string Swap(std::string s, char from, char to) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A trail byte can equal the code of '\' or '/', so it is skipped rather than swapped.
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
            // The i > 1 test keeps a backslash at index 1, so "\\srv\\x" becomes "\\srv\x", while
            // "a\\\b" becomes "a\b".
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
    // An empty or one-byte path is never absolute.
    if (s.size() <= 1) return false;
    if (s[0] == '\\' && s[1] == '\\') return true;
    // Any single-byte ':' counts, so "C:foo" is absolute as well as "C:\foo".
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
    // Leading backslashes are never cut points, so "\\srv" stays "\\srv".
    std::size_t leading = 0;
    while (leading < s.size() && s[leading] == '\\') ++leading;
    std::size_t cut = std::string::npos;
    for (std::size_t i = leading; i < s.size(); ++i) {
        if (IsLead(s, i))
            ++i;
        else if (s[i] == '\\' && i + 1 < s.size())
            cut = i;
    }
    // "C:\a\b\" gives "C:\a", since the final backslash is ignored; "C:\a" gives "C:".
    return cut == std::string::npos ? s : s.substr(0, cut);
}

}  // namespace trevlin
