// Path strings of the framework: Shift-JIS, backslash separators, never split
// inside a double-byte character (only single-byte characters are looked at).
#pragma once

#include <string>

namespace trevlin {

std::string SlashToBackslash(std::string s);
std::string BackslashToSlash(std::string s);
// Shortens every run of backslashes to one, except within the first two
// characters (a network path keeps its leading "\\").
std::string CollapseBackslashes(std::string s);
// Longer than one byte and either starting with two backslashes or holding a ':'.
bool IsAbsolutePath(const std::string& s);
// Normalised, then cut before the last backslash that is neither in the leading
// run nor the last character; unchanged when there is none.
std::string GetParentFolder(std::string s);

}  // namespace trevlin
