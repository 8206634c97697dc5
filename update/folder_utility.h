// Folders of the framework: the user's special folders and folder creation.
#pragma once

#include <string>
#include <vector>

#include "platform/find_file.h"

namespace trevlin {

// The shell's special folder (CSIDL_*) as a path; empty on failure.
std::string GetSpecialFolderPath(int csidl);
// True when the folder was created or exists already; false for an empty path.
bool CreateFolder(const std::string& path);
// Creates every missing ancestor from the top down, then the folder; the result
// is the folder's own.
bool CreateFolderChain(const std::string& path);

// The running program's full path, and its folder without a final backslash.
std::string GetModulePath();
std::string GetModuleFolder();
std::string GetCurrentFolder();
bool SetCurrentFolder(const std::string& path);
std::string GetTempFolder();
// The system's own folder. This host has no Windows folder: the folder of the
// system-wide settings ("Z:\etc") stands in for it.
std::string GetWindowsFolder();
bool RemoveFolder(const std::string& path);
// The machine's program-files folder as the registry records it
// ("ProgramFilesDir"); empty, with a debug line, when it is not recorded.
std::string GetProgramFilesPath();
// The user's data folder: application data + "\" + the "UserDataDirectory" setting.
std::string GetUserDataFolder();

// One step of a listing: with first, starts the search of folder + "\" +
// pattern (collapsed); otherwise the next match of the search already open.
bool FindFirstOrNext(CFindFile& finder, WIN32_FIND_DATAA& data, bool first, const std::string& folder,
                     const std::string& pattern);

// Files (folder + "\" + name) matching pattern in folder, "." and ".." left
// out; with recursive, also in the matching sub-folders.
class CFileList {
public:
    void Collect(const std::string& folder, const std::string& pattern, bool recursive);
    std::size_t GetCount() const { return m_Entries.size(); }
    std::string Get(std::size_t i) const { return i < m_Entries.size() ? m_Entries[i] : std::string(); }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<std::string> m_Entries;
};

// Bare names of the sub-folders of folder.
class CFolderList {
public:
    void Collect(const std::string& folder);
    std::size_t GetCount() const { return m_Entries.size(); }
    std::string Get(std::size_t i) const { return i < m_Entries.size() ? m_Entries[i] : std::string(); }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<std::string> m_Entries;
};

}  // namespace trevlin
