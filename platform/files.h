// Host files and folders behind engine paths. An engine path (Shift-JIS, "\" or
// "/" separators, relative to the current folder or on a drive letter) is mapped
// to the host by paths.h and then matched component by component: a component
// whose exact name does not exist is looked up case-insensitively (ASCII letters,
// as Windows compares names) in its folder's listing, which is cached while the
// folder stays unchanged. Host names that have no Shift-JIS form are invisible.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x01;

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

// 100-nanosecond intervals since 1601-01-01 (UTC).
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    char cFileName[MAX_PATH] = {};  // Shift-JIS, the name as it is on disk
};

// The host path (UTF-8) for an engine path, with each component matched
// case-insensitively when its exact name does not exist; components that match
// nothing are kept as given (so the result names a file that may be created).
// False when the path does not map to the host (see EngineToHostPath).
bool ResolveHostPath(std::string_view enginePath, std::string& hostUtf8);

// fopen on the resolved host path. A folder never opens as a file.
std::FILE* OpenEngineFile(std::string_view enginePath, const char* mode);

// Identity and version of an open file, for caches of what was read from it.
// A stamp is settled when the file's modification time was already more than two
// seconds old when it was taken: a file changed within the file system's
// timestamp granularity may change again without its stamp changing, so only
// settled stamps may vouch for cached contents.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool settled = false;
    bool SameVersion(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
    }
};
bool GetOpenFileStamp(std::FILE* file, FileStamp& stamp);

// Searches with "*" (any run of characters) and "?" (one character, a
// double-byte character counting as one) in the last component; letters match
// in either case; "*.*" matches every name. The folder part is resolved like a
// path. "." and ".." are not reported. Matches come in name order. Without
// wildcards the call finds the one file or folder of that name.
// INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE search);

// FILE_ATTRIBUTE_* of a file or folder; INVALID_FILE_ATTRIBUTES when missing.
DWORD GetFileAttributesA(const char* path);

// Creates one folder. FALSE when it exists already, its parent is missing or the
// path does not map to the host.
BOOL CreateDirectoryA(const char* path, void* security);
// Deletes a file (never a folder).
BOOL DeleteFileA(const char* path);
// Renames a file; with MOVEFILE_REPLACE_EXISTING an existing target is replaced
// in one step (the host's rename), so readers see the old or the new file.
BOOL MoveFileExA(const char* from, const char* to, DWORD flags);

// Accepted and recorded: the host shows no system dialogs for empty drives.
// Returns the previous mode.
UINT SetErrorMode(UINT mode);

// How many folder listings have been read from the host (cache misses), for
// tests and benchmarks.
long GetFolderListingReads();
