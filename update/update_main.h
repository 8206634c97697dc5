// The update tool's whole road: find the installed game in the setup-information
// file, copy "data\Quorvan.exe" (relative to the current folder) over its
// program, and report the outcome in a message box.
#pragma once

#include <string>

struct SFileCopyReport;

namespace trevlin {

// Returns 0 on every path.
int RunUpdate();

// The message box's text (Shift-JIS) when the copy failed: the failure, then
// what became of the installed program: left as it was, or perhaps damaged with
// the place of its kept copy, named as the user's system names it ("/home/...").
std::string CopyFailureText(const SFileCopyReport& report);

}  // namespace trevlin
