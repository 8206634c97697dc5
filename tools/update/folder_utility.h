// Folders of the framework: the user's special folders and folder creation.
#pragma once

#include <string>

namespace trevlin {

// The shell's special folder (CSIDL_*) as a path; empty on failure.
std::string GetSpecialFolderPath(int csidl);
// True when the folder was created or exists already; false for an empty path.
bool CreateFolder(const std::string& path);
// Creates every missing ancestor from the top down, then the folder; the result
// is the folder's own.
bool CreateFolderChain(const std::string& path);

}  // namespace trevlin
