/*
 * Turns a file-dialog filter string into display names with pattern lists. ChooseFile asks the
 * backend to show the chooser. For a save, it gives the chosen path the default extension when the
 * path's last component has none. A filter string is a run of NUL-ended pieces in pairs: a display
 * name, then a ';'-separated pattern list.
 */
#include "platform/file_chooser.h"

#include "platform/backend.h"
#include "platform/paths.h"

namespace {

std::string Trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

// The next NUL-ended piece from position at; at moves past its NUL (or to the end).
std::string_view NextPiece(std::string_view text, std::size_t& at) {
    std::size_t end = text.find('\0', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(at, end - at);
    // At the end of text with no NUL, at stays at the size, so the caller's loop ends.
    at = end < text.size() ? end + 1 : end;
    return piece;
}

}  // namespace

std::vector<SFileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<SFileFilter> out;
    std::size_t at = 0;
    while (at < filter.size()) {
        std::string_view name = NextPiece(filter, at);
        // An empty name, as at the double NUL that ends a filter, stops parsing.
        if (name.empty()) break;
        std::string_view patterns = NextPiece(filter, at);
        SFileFilter entry{std::string(name), {}};
        // ';' (0x3B) is never the second byte of a double-byte character.
        std::size_t start = 0;
        // The loop runs to <= the size so that a pattern after the last ';' is taken. "*.bmp;
        // *.png" gives "*.bmp" and "*.png" after trimming.
        while (start <= patterns.size()) {
            std::size_t end = patterns.find(';', start);
            if (end == std::string_view::npos) end = patterns.size();
            std::string pattern = Trimmed(patterns.substr(start, end - start));
            if (!pattern.empty()) entry.patterns.push_back(pattern);
            start = end + 1;
        }
        // A name with no pattern ends the list and is not kept.
        if (entry.patterns.empty()) break;
        out.push_back(std::move(entry));
    }
    return out;
}

std::string AppendDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty() || path.empty()) return path;
    std::vector<std::string> parts = SplitPathComponents(path);
    // '.' (0x2E) is never the second byte of a double-byte character.
    if (parts.empty() || parts.back().empty() || parts.back().find('.') != std::string::npos) return path;
    return path + "." + extension;
}

bool ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path) {
    std::string chosen;
    bool done = GetBackend().ChooseFile(owner, request, chosen);
    // A cancelled dialog or an empty answer leaves path unchanged.
    if (!done || chosen.empty()) return false;
    path = request.save ? AppendDefaultExtension(chosen, request.defaultExtension) : chosen;
    return true;
}
