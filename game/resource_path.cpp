/*
 * Builds lower-cased resource paths from script names and picks a background from the bg or cg
 * folder by checking the background list. It also reads clamped numbers from definition fields.
 */
#include "game/resource_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/text_reader.h"
#include "engine/utility.h"

namespace {

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Whether text starts with prefix, taking either slash for the other.
bool StartsWithPrefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        // Either slash matches either slash, so "BG/x" lowered still loses the prefix "bg\".
        if (IsSlash(a) && IsSlash(b)) continue;
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::string BuildResourcePath(std::string_view prefix, std::string_view name, std::string_view extension) {
    // An over-long name is refused whole: cutting it could name another file.
    if (name.empty() || name.size() > kResourcePathMax) return {};
    std::string lowered(name);
    ToLowerPath(lowered);
    std::string lowerPrefix(prefix);
    ToLowerPath(lowerPrefix);

    std::string_view rest(lowered);
    // The prefix is compared lower-cased and removed only once.
    if (!lowerPrefix.empty() && StartsWithPrefix(rest, lowerPrefix)) rest.remove_prefix(lowerPrefix.size());

    // The output keeps the prefix as given, with its trailing slashes replaced by exactly one
    // backslash.
    std::string_view head(prefix);
    while (!head.empty() && IsSlash(head.back())) head.remove_suffix(1);

    std::string out(head);
    out += '\\';
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // For example, "Room.01.Bmp" lowers to "room.01.bmp". The dot at index 4 has 6 characters
        // after it and is kept; the dot at index 7 has 3 and ends the name, so "bg\" gives
        // "bg\room.01.bmp".
        if (rest[i] == '.' && rest.size() - i - 1 < 6) break;
        out += rest[i];
    }
    if (extension.empty() || extension.front() != '.') out += '.';
    out += extension;
    // The limit is checked again on the whole path, since the prefix and extension add to the
    // name.
    if (out.size() > kResourcePathMax) return {};
    return out;
}

bool IsListedBackground(std::string_view path) {
    if (path.empty()) return false;
    CTextReader reader;
    if (!reader.Load(kBackgroundListPath)) return false;
    std::string line;
    // The loop reads lines while Scan1 returns false, and the list file is read again on each
    // call.
    while (!reader.Scan1(line))
        if (line == path) return true;
    return false;
}

std::string ResolveBackgroundPath(std::string_view name, bool& fromCg) {
    fromCg = false;
    std::string path = BuildResourcePath("bg\\", name, "bmp");
    // An empty path goes back as it is, without trying the cg folder.
    if (path.empty() || IsListedBackground(path)) return path;
    fromCg = true;
    return BuildResourcePath("cg\\", name, "bmp");
}

std::int32_t ParseDefinitionNumber(std::string_view field) {
    std::string text(field);
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    // For example, "3000000000" gives INT32_MAX.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
