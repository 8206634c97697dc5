/*
 * Folder helpers over the platform's shell and file calls. CreateFolderChain normalises the path,
 * walks up through GetParentFolder until it stops changing, then creates each ancestor on the way
 * back down and finally the folder itself.
 */
#include "tools/update/folder_utility.h"

#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/special_folders.h"
#include "tools/update/path_utility.h"

namespace trevlin {

std::string GetSpecialFolderPath(int csidl) {
    char path[MAX_PATH] = {};
    // FALSE asks the shell not to create the folder when it is missing.
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return {};
    return path;
}

bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    // The host's mkdir does not say why; an existing folder is what was asked.
    DWORD attributes = GetFileAttributesA(path.c_str());
    // An existing plain file of that name gives false, as only a folder counts.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

void CreateAncestors(const std::string& path) {
    std::string parent = GetParentFolder(path);
    // GetParentFolder returns its input once no cut is left, as for "C:", which ends the
    // recursion.
    if (parent == path) return;
    CreateAncestors(parent);
    CreateFolder(parent);
}

}  // namespace

bool CreateFolderChain(const std::string& path) {
    // For "C:/a//b" the folders tried are "C:", "C:\a", then "C:\a\b"; only the last result is
    // returned, and failures on ancestors are ignored.
    std::string normalised = CollapseBackslashes(SlashToBackslash(path));
    CreateAncestors(normalised);
    return CreateFolder(normalised);
}

}  // namespace trevlin
