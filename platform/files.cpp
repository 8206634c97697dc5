/*
 * Turns engine paths (drive letter, backslashes, Shift-JIS) into host UTF-8 paths and runs the
 * Windows find, attribute, folder, delete and move calls on them. Resolve keeps the longest prefix
 * that exists as typed, then matches each further component in any letter case against a cached
 * listing of its folder, so a missing name keeps its typed spelling. Listings are shared by all
 * threads under g_ListingLock and re-read when the folder's identity or modification time moves.
 * Find handles are registered FindState objects; FindFirstFileA gathers every match and
 * FindNextFileA hands them out in order.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/encoding.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace {

// Lower-cases ASCII letters, stepping over double-byte characters.
std::string FoldSjis(std::string_view s) {
    // A trail byte can equal an ASCII capital and must stay as it is, so a lead byte skips the
    // next byte; a lead byte at the very end is treated as a single byte.
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < out.size()) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
    // Adds a separator unless the folder already ends with one, so root "/" and "a" give "/a".
    if (folder.empty() || folder.back() != '/') return folder + "/" + name;
    return folder + name;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Folder listings by host path: folded Shift-JIS name -> name on disk (UTF-8).
// A listing is reused only while the folder's identity and modification time
// are unchanged, and only when that time was already more than two seconds old
// when the listing was read: a folder changed within the file system's
// timestamp granularity could change again without its time moving.
struct CachedListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    bool trusted = false;
    std::unordered_map<std::string, std::string> byFoldedName;
};

constexpr std::size_t kMaxCachedListings = 512;
std::mutex g_ListingLock;
std::unordered_map<std::string, CachedListing> g_Listings;
// Counts folder reads made for the cache, which GetFolderListingReads reports; FindFirstFileA
// reads folders without counting.
std::atomic<long> g_ListingReads{0};

bool ReadFolder(const std::string& folder, std::vector<std::string>& namesUtf8) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        namesUtf8.emplace_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

// Finds the entry of folder (whose stat the caller has) that matches the
// Shift-JIS name in any letter case.
bool FindFolded(const std::string& folder, const struct stat& folderStat, const std::string& nameSjis,
                std::string& actualUtf8) {
    std::string key = FoldSjis(nameSjis);
    // The lock is held through any disk read, so threads resolving paths wait on one another.
    std::lock_guard<std::mutex> lock(g_ListingLock);
    auto it = g_Listings.find(folder);
    if (it == g_Listings.end() || !it->second.trusted || it->second.device != folderStat.st_dev ||
        it->second.inode != folderStat.st_ino || !SameTime(it->second.modified, folderStat.st_mtim)) {
        std::vector<std::string> names;
        if (!ReadFolder(folder, names)) return false;
        ++g_ListingReads;
        // When full, the whole cache is emptied rather than one entry dropped.
        if (g_Listings.size() >= kMaxCachedListings) g_Listings.clear();
        CachedListing& listing = g_Listings[folder];
        listing = CachedListing{};
        listing.device = folderStat.st_dev;
        listing.inode = folderStat.st_ino;
        listing.modified = folderStat.st_mtim;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Whole seconds: modified at second 100, a read at second 102 gives 102 < 102, not
        // trusted, so the next lookup reads again; at second 103 it is trusted.
        listing.trusted = folderStat.st_mtim.tv_sec + 2 < now.tv_sec;
        for (auto& name : names) {
            std::string sjis;
            // A name with no Shift-JIS form is left out and can never be found in any case.
            if (!Utf8ToSjis(name, sjis)) continue;
            auto [slot, added] = listing.byFoldedName.emplace(FoldSjis(sjis), name);
            // Several names folding alike: the smallest wins, whatever the
            // order of the folder.
            if (!added && name < slot->second) slot->second = name;
        }
        // Looked up again because inserting may rehash the map and leave the old iterator invalid.
        it = g_Listings.find(folder);
    }
    auto found = it->second.byFoldedName.find(key);
    if (found == it->second.byFoldedName.end()) return false;
    actualUtf8 = found->second;
    return true;
}

struct ResolvedPath {
    std::string host;
};

bool Resolve(std::string_view enginePath, ResolvedPath& out) {
    std::string full = GetFullPathName(enginePath);
    // Only a full path of the form "X:\..." can be mapped; its first three characters become the
    // host root.
    if (full.size() < 3 || full[1] != ':' || full[2] != '\\') return false;
    std::string root;
    if (!EngineToHostPath(full.substr(0, 3), root)) return false;
    std::vector<std::string> sjis = SplitPathComponents(std::string_view(full).substr(3));
    // A last empty component marks a trailing separator, restored as '/' at the end; other empty
    // components, as from doubled separators, are dropped.
    bool trailing = sjis.size() > 1 && sjis.back().empty();
    std::vector<std::string> names;  // non-empty components, Shift-JIS
    for (auto& part : sjis)
        if (!part.empty()) names.push_back(std::move(part));
    std::vector<std::string> utf8(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!SjisToUtf8(names[i], utf8[i])) return false;

    // Longest prefix that exists exactly, from the end (the whole path usually does).
    std::vector<std::string> prefixes(names.size() + 1);
    prefixes[0] = root;
    for (std::size_t i = 0; i < names.size(); ++i) prefixes[i + 1] = JoinHost(prefixes[i], utf8[i]);
    struct stat st{};
    std::size_t known = names.size();
    while (known > 0 && stat(prefixes[known].c_str(), &st) != 0) --known;
    // If even the root is missing, the path is used exactly as typed.
    if (known == 0 && stat(root.c_str(), &st) != 0) {
        out.host = prefixes.back();
    } else {
        std::string current = prefixes[known];
        bool exists = true;
        // Each further name is looked up in any case while its parent is a folder; after the first
        // miss the rest are joined as typed. Example: "/r" holds only "save"; "Save\NEW.txt" gives
        // "/r/save/NEW.txt".
        for (std::size_t i = known; i < names.size(); ++i) {
            std::string actual;
            if (exists && S_ISDIR(st.st_mode) && FindFolded(current, st, names[i], actual)) {
                current = JoinHost(current, actual);
                exists = stat(current.c_str(), &st) == 0;
            } else {
                current = JoinHost(current, utf8[i]);
                exists = false;
            }
        }
        out.host = current;
    }
    if (trailing) out.host += '/';
    return true;
}

FILETIME ToFileTime(const timespec& t) {
    // FILETIME counts 100 ns ticks from 1601; the added seconds move the Unix epoch there.
    // Example: tv_sec 0, tv_nsec 250 gives 116444736000000002 ticks, split into low and high
    // DWORDs.
    std::uint64_t ticks = (static_cast<std::uint64_t>(t.tv_sec) + 11644473600ULL) * 10000000ULL +
                          static_cast<std::uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD ToAttributes(const struct stat& st) {
    // Every non-folder gets FILE_ATTRIBUTE_ARCHIVE, and a cleared owner write bit means
    // FILE_ATTRIBUTE_READONLY; the hidden bit is added only by GetFileAttributesA.
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

void FillFindData(const struct stat& st, const std::string& nameSjis, WIN32_FIND_DATAA& data) {
    data = WIN32_FIND_DATAA{};
    data.dwFileAttributes = ToAttributes(st);
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    // Folders report size 0; the name is cut to the length SjisPrefixLength gives for MAX_PATH -
    // 1, keeping a byte for the NUL.
    std::uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    std::size_t length = SjisPrefixLength(nameSjis, MAX_PATH - 1);
    std::memcpy(data.cFileName, nameSjis.data(), length);
    data.cFileName[length] = 0;
}

// Wildcard match over Shift-JIS characters; both sides already folded.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
    auto charLength = [](std::string_view s, std::size_t i) -> std::size_t {
        return IsShiftJisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    };
    // One backtrack point: starP is just after the last '*' and starN where that star's match
    // ends. On a mismatch the star takes one more whole character and matching resumes after it.
    // Example: "*.txt" against "a.b.txt" fails at "b" and retries until the star covers "a.b".
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t pl = charLength(pattern, p), nl = charLength(name, n);
            if ((pl == 1 && pattern[p] == '?') || (pl == nl && pattern.substr(p, pl) == name.substr(n, nl))) {
                p += pl;
                n += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        starN += charLength(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// All results gathered at once; next indexes the one FindNextFileA returns.
struct FindState {
    std::vector<WIN32_FIND_DATAA> found;
    std::size_t next = 0;
};

std::mutex g_FindLock;
std::set<FindState*> g_Searches;

std::atomic<UINT> g_ErrorMode{0};

}  // namespace

bool ResolveHostPath(std::string_view enginePath, std::string& hostUtf8) {
    ResolvedPath resolved;
    if (!Resolve(enginePath, resolved)) return false;
    hostUtf8 = std::move(resolved.host);
    return true;
}

std::FILE* OpenEngineFile(std::string_view enginePath, const char* mode) {
    if (enginePath.empty() || !mode) return nullptr;
    std::string host;
    if (!ResolveHostPath(enginePath, host)) return nullptr;
    std::FILE* file = std::fopen(host.c_str(), mode);
    if (!file) return nullptr;
    struct stat st{};
    // fopen opens a folder for reading without error, so the descriptor is checked and a folder is
    // refused with errno set to EISDIR.
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

bool GetOpenFileStamp(std::FILE* file, FileStamp& stamp) {
    struct stat st{};
    if (!file || fstat(fileno(file), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    // Nanoseconds since the epoch: 1 s and 5 ns give 1000000005.
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The listings' rule: settled only when the modification second is more than two seconds
    // before now.
    stamp.settled = st.st_mtim.tv_sec + 2 < now.tv_sec;
    return true;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !*pattern || !data) return INVALID_HANDLE_VALUE;
    std::string full = GetFullPathName(pattern);
    std::vector<std::string> parts = SplitPathComponents(full);
    std::string last = parts.back();
    // Fewer than two components, or a trailing separator, finds nothing; like every failure here,
    // no last error is set.
    if (last.empty() || parts.size() < 2) return INVALID_HANDLE_VALUE;
    auto state = std::make_unique<FindState>();
    // Without wildcards the path resolves in any letter case and the name on disk, back in
    // Shift-JIS, is reported, or the typed name when it has no Shift-JIS form.
    if (last.find_first_of("*?") == std::string::npos) {
        ResolvedPath resolved;
        struct stat st{};
        if (!Resolve(full, resolved) || stat(resolved.host.c_str(), &st) != 0) return INVALID_HANDLE_VALUE;
        std::string onDisk = resolved.host.substr(resolved.host.rfind('/') + 1);
        std::string name;
        if (!Utf8ToSjis(onDisk, name)) name = last;
        state->found.emplace_back();
        FillFindData(st, name, state->found.back());
    } else {
        // Wildcards count only in the last component; the folder before it is resolved, then read
        // directly rather than through the listing cache.
        std::string folderEngine = full.substr(0, full.size() - last.size());
        ResolvedPath folder;
        if (!Resolve(folderEngine, folder)) return INVALID_HANDLE_VALUE;
        std::vector<std::string> names;
        if (!ReadFolder(folder.host, names)) return INVALID_HANDLE_VALUE;
        std::sort(names.begin(), names.end());
        // "*.*" becomes "*" so names without a dot match too, as on Windows.
        std::string wanted = FoldSjis(last == "*.*" ? std::string("*") : last);
        for (const auto& name : names) {
            std::string sjis;
            if (!Utf8ToSjis(name, sjis) || !MatchWildcard(wanted, FoldSjis(sjis))) continue;
            struct stat st{};
            if (stat(JoinHost(folder.host, name).c_str(), &st) != 0) continue;
            state->found.emplace_back();
            FillFindData(st, sjis, state->found.back());
        }
        if (state->found.empty()) return INVALID_HANDLE_VALUE;
    }
    *data = state->found[0];
    state->next = 1;
    std::lock_guard<std::mutex> lock(g_FindLock);
    FindState* raw = state.release();
    g_Searches.insert(raw);
    return raw;
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data) {
    std::lock_guard<std::mutex> lock(g_FindLock);
    auto it = g_Searches.find(static_cast<FindState*>(search));
    if (it == g_Searches.end() || !data) return FALSE;
    FindState* state = *it;
    if (state->next >= state->found.size()) return FALSE;
    *data = state->found[state->next++];
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    std::lock_guard<std::mutex> lock(g_FindLock);
    auto it = g_Searches.find(static_cast<FindState*>(search));
    if (it == g_Searches.end()) return FALSE;
    delete *it;
    g_Searches.erase(it);
    return TRUE;
}

DWORD GetFileAttributesA(const char* path) {
    if (!path || !*path) return INVALID_FILE_ATTRIBUTES;
    std::string host;
    struct stat st{};
    if (!ResolveHostPath(path, host) || stat(host.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    return ToAttributes(st) | GetHostHiddenAttribute(host);
}

BOOL CreateDirectoryA(const char* path, void*) {
    if (!path || !*path) return FALSE;
    std::string host;
    if (!ResolveHostPath(path, host)) return FALSE;
    return mkdir(host.c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileA(const char* path) {
    if (!path || !*path) return FALSE;
    std::string host;
    struct stat st{};
    // lstat, so a symbolic link is itself removed rather than followed; a folder is refused.
    if (!ResolveHostPath(path, host) || lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    if (unlink(host.c_str()) != 0) return FALSE;
    ForgetHostHiddenName(host);
    return TRUE;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
    if (!from || !*from || !to || !*to) return FALSE;
    std::string source, target;
    if (!ResolveHostPath(from, source) || !ResolveHostPath(to, target)) return FALSE;
    struct stat st{};
    if (stat(source.c_str(), &st) != 0) return FALSE;
    // An existing target needs MOVEFILE_REPLACE_EXISTING and must not be a folder; other flags are
    // not looked at. rename replaces the target in one step but fails across file systems.
    if (stat(target.c_str(), &st) == 0) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(st.st_mode)) return FALSE;
    }
    return std::rename(source.c_str(), target.c_str()) == 0 ? TRUE : FALSE;
}

UINT SetErrorMode(UINT mode) { return g_ErrorMode.exchange(mode); }

long GetFolderListingReads() { return g_ListingReads.load(); }
