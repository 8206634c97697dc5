/*
 * Keeps Windows-style read-only and hidden attributes on the host. Read-only maps onto the write
 * permission bits. Hidden maps onto a leading dot or a line in the folder's .hidden list. Every
 * read-modify-write of a list happens under one process-wide lock. A changed list is written to a
 * temporary file and renamed over the old one, so a reader sees either the old list or the new one
 * whole.
 */
#include "platform/file_attributes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/files.h"

namespace {

// One lock for every folder's list: rewrites are rare.
std::mutex g_HiddenListLock;

void SplitHost(const std::string& host, std::string& folder, std::string& name) {
    std::string path = host;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ListPath(const std::string& folder) { return folder == "/" ? "/.hidden" : folder + "/.hidden"; }

std::vector<std::string> ReadList(const std::string& folder) {
    std::vector<std::string> names;
    std::ifstream in(ListPath(folder), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A trailing CR is removed and empty lines are skipped, so a list written with CRLF line
        // ends still matches.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

bool WriteList(const std::string& folder, const std::vector<std::string>& names) {
    std::string list = ListPath(folder);
    // An empty list deletes the file. This also succeeds when the file was already absent.
    if (names.empty()) return unlink(list.c_str()) == 0 || access(list.c_str(), F_OK) != 0;
    std::string temporary = list + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    std::string text;
    for (const auto& n : names) text += n + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // mkstemp creates the file with mode 0600, so the mode is widened to 0644 before the file
    // replaces the list.
    ok = fchmod(fd, 0644) == 0 && ok;
    ok = close(fd) == 0 && ok;
    // Any failed step removes the temporary file and leaves the old list untouched.
    if (!ok || std::rename(temporary.c_str(), list.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

DWORD GetHostHiddenAttribute(const std::string& hostPath) {
    std::string folder, name;
    SplitHost(hostPath, folder, name);
    // The root, or a path with no name, has no attribute. A dot name is hidden without reading the
    // list.
    if (name.empty() || name == "/") return 0;
    if (name[0] == '.') return FILE_ATTRIBUTE_HIDDEN;
    std::lock_guard<std::mutex> lock(g_HiddenListLock);
    for (const auto& n : ReadList(folder))
        if (n == name) return FILE_ATTRIBUTE_HIDDEN;
    return 0;
}

void ForgetHostHiddenName(const std::string& hostPath) {
    std::string folder, name;
    SplitHost(hostPath, folder, name);
    // Dot names are never listed, so there is nothing to drop.
    if (name.empty() || name[0] == '.') return;
    std::lock_guard<std::mutex> lock(g_HiddenListLock);
    std::vector<std::string> names = ReadList(folder);
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;
    names.erase(it);
    WriteList(folder, names);
}

BOOL SetFileAttributesA(const char* path, DWORD attributes) {
    if (!path || !*path) return FALSE;
    std::string host;
    struct stat st{};
    if (!ResolveHostPath(path, host) || stat(host.c_str(), &st) != 0) return FALSE;
    mode_t mode = st.st_mode & 07777;
    // Read-only clears every write bit. Clearing read-only restores only the owner's write bit,
    // and only if it is missing; group and other bits stay as they were.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (!(mode & S_IWUSR))
        mode |= S_IWUSR;
    // chmod runs only when the mode actually changes.
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) return FALSE;

    std::string folder, name;
    SplitHost(host, folder, name);
    if (name.empty() || name[0] == '.' || name == "/") return TRUE;
    std::lock_guard<std::mutex> lock(g_HiddenListLock);
    std::vector<std::string> names = ReadList(folder);
    std::vector<std::string> kept;
    bool listed = false;
    for (auto& n : names) {
        if (n == name) {
            listed = true;
            // Un-hiding drops every copy of the name; hiding keeps any copies already there.
            if (!(attributes & FILE_ATTRIBUTE_HIDDEN)) continue;
        }
        kept.push_back(n);
    }
    bool hide = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    // Nothing is written when the list already matches the request.
    if (hide == listed) return TRUE;
    if (hide) kept.push_back(name);
    return WriteList(folder, kept) ? TRUE : FALSE;
}
