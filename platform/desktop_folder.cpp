/*
 * Finds the desktop folder in three steps. First it tries an absolute XDG_DESKTOP_DIR from the
 * environment. Next it reads the first XDG_DESKTOP_DIR line of user-dirs.dirs, found under an
 * absolute XDG_CONFIG_HOME or else under $HOME/.config. Last it falls back to $HOME/Desktop. Final
 * slashes are trimmed from HOME and from the result.
 */
#include "platform/desktop_folder.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutFinalSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A user-dirs value: "$HOME/Desktop" or "/abs/path", in double quotes. Only
// $HOME is expanded, as the file's own rules allow; other forms are ignored.
std::string ExpandUserDir(std::string_view value, const std::string& home) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with("$HOME")) {
        if (home.empty()) return {};
        // With home "/home/u", "$HOME/Desktop" gives "/home/u/Desktop"; without a home the value
        // is empty.
        return home + std::string(value.substr(5));
    }
    if (value.starts_with("/")) return std::string(value);
    return {};
}

std::string FromUserDirsFile(const std::string& home) {
    std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of $HOME/.config.
    if (config.empty() || config.front() != '/') {
        if (home.empty()) return {};
        config = home + "/.config";
    }
    // A missing or unreadable file reads as no lines, and the result is empty.
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        std::string_view text(line);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        if (!text.starts_with(kKey)) continue;
        text.remove_prefix(kKey.size());
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
        // The first matching line decides, even when its value expands to empty.
        return ExpandUserDir(text, home);
    }
    return {};
}

}  // namespace

std::string GetDesktopPath() {
    const std::string home = WithoutFinalSlash(EnvOrEmpty("HOME"));
    std::string desktop = EnvOrEmpty("XDG_DESKTOP_DIR");
    if (desktop.empty() || desktop.front() != '/') desktop = FromUserDirsFile(home);
    // The fallback applies only when HOME is an absolute path.
    if (desktop.empty() && !home.empty() && home.front() == '/') desktop = home + "/Desktop";
    return WithoutFinalSlash(desktop);
}
