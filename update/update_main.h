// The update tool's whole road: find the installed game in the setup-information
// file, copy "data\Quorvan.exe" (relative to the current folder) over its
// program, and report the outcome in a message box.
#pragma once

namespace trevlin {

// Returns 0 on every path.
int RunUpdate();

}  // namespace trevlin
