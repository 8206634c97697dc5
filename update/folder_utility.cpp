/*
 * Wraps host shell, file and registry calls in the framework's folder helpers: special, module,
 * temporary and user folders, recursive creation, and listings. CreateFolderChain makes the
 * separators uniform, then recursion through GetParentFolder creates the ancestors from the top
 * down before the target itself. CFileList and CFolderList drive one CFindFile through
 * FindFirstOrNext: the first call opens a search on folder + "\" + pattern, and later calls
 * advance that same search.
 */
#include "update/folder_utility.h"

#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/shell_folders.h"
#include "platform/system.h"
#include "update/application.h"
#include "update/debug_print.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/registry_key.h"

namespace trevlin {

std::string GetSpecialFolderPath(int csidl) {
    char path[MAX_PATH] = {};
    // A failed lookup gives an empty string rather than whatever the buffer holds.
    if (!GetShellFolderPath(nullptr, path, csidl, FALSE)) return {};
    return path;
}

bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    // The host's mkdir does not say why; an existing folder is what was asked.
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A plain file already at the path makes this false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

void CreateAncestors(const std::string& path) {
    std::string parent = GetParentFolder(path);
    // Recursion stops when GetParentFolder returns its own input, which marks the root. Because
    // the recursive call comes before CreateFolder, the top-most ancestor is made first. Failures
    // on ancestors are ignored; only the final CreateFolder decides the result.
    if (parent == path) return;
    CreateAncestors(parent);
    CreateFolder(parent);
}

}  // namespace

bool CreateFolderChain(const std::string& path) {
    std::string normalised = CollapseBackslashes(SlashToBackslash(path));
    CreateAncestors(normalised);
    return CreateFolder(normalised);
}

std::string GetModulePath() { return GetModuleFileName(); }

std::string GetModuleFolder() {
    std::string path = GetModulePath();
    // Everything before the last backslash is kept, so "C:\app\run.exe" gives "C:\app"; a path
    // without a backslash gives an empty string.
    std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GetCurrentFolder() { return GetCurrentDirectoryPath(); }
bool SetCurrentFolder(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != FALSE; }
std::string GetTempFolder() { return GetTempFolderPath(); }
// No Windows folder exists here; "/etc", where the system keeps its settings, is
// the nearest thing to it.
std::string GetWindowsFolder() { return HostToEnginePath("/etc"); }
bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(GetFullPath(path).c_str()) != FALSE; }

std::string GetProgramFilesPath() {
    CRegistryKey key(HKEY_LOCAL_MACHINE);
    std::string folder;
    // Failing to open the key and failing to read the value both log and return empty, so a caller
    // cannot tell them apart.
    if (!key.Open("Software\\Microsoft\\Windows\\CurrentVersion", KEY_READ)) {
        DebugPrint("%s", Sjis("GetProgramFilesPath() レジストリオープンに失敗").c_str());
        return {};
    }
    if (!key.GetString("ProgramFilesDir", folder)) {
        DebugPrint("%s", Sjis("GetProgramFilesPath() レジストリ値取得に失敗").c_str());
        return {};
    }
    return folder;
}

std::string GetUserDataFolder() {
    // The special-folder lookup is not checked; if it fails, the result is built from the setting
    // alone.
    return CollapseBackslashes(GetSpecialFolderPath(CSIDL_APPDATA) + "\\" + GetSetting("UserDataDirectory"));
}

bool FindFirstOrNext(CFindFile& finder, WIN32_FIND_DATAA& data, bool first, const std::string& folder,
                     const std::string& pattern) {
    if (first) return finder.Find(CollapseBackslashes(SlashToBackslash(folder + "\\" + pattern)), data);
    return finder.FindNext(data);
}

void CFileList::Collect(const std::string& folder, const std::string& pattern, bool recursive) {
    Clear();
    // pending is used as a stack. Each folder's sub-folders are pushed at the front in the order
    // they were found, so the walk is depth-first: a folder's own files come before the files of
    // its sub-folders.
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        std::string current = pending.front();
        pending.erase(pending.begin());
        CFindFile finder;
        WIN32_FIND_DATAA data;
        std::vector<std::string> subFolders;
        for (bool found = FindFirstOrNext(finder, data, true, current, pattern); found;
             found = FindFirstOrNext(finder, data, false, current, pattern)) {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Sub-folders come from the same patterned search as the files, so only
                // sub-folders whose names match the pattern are descended into.
                if (recursive) subFolders.push_back(current + "\\" + name);
            } else {
                m_Entries.push_back(current + "\\" + name);
            }
        }
        // Inserting as a block at the front keeps siblings in their found order and visits them
        // before any folder still pending from higher up.
        pending.insert(pending.begin(), subFolders.begin(), subFolders.end());
    }
}

void CFolderList::Collect(const std::string& folder) {
    Clear();
    CFindFile finder;
    WIN32_FIND_DATAA data;
    for (bool found = FindFirstOrNext(finder, data, true, folder, "*.*"); found;
         found = FindFirstOrNext(finder, data, false, folder, "*.*")) {
        std::string name = data.cFileName;
        // Unlike CFileList, this stores only the bare name, not the folder joined to it.
        if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) m_Entries.push_back(name);
    }
}

}  // namespace trevlin
