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

// Single-byte letters lowered / raised.
std::string ToLowerPath(std::string s);
std::string ToUpperPath(std::string s);
// Empty for empty; an absolute path in '\' form with runs collapsed; otherwise
// resolved against the current folder.
std::string GetFullPath(const std::string& s);
// folder: everything before the last backslash (normalised first); file: the rest.
void SplitDirectory(const std::string& path, std::string& folder, std::string& file);
// name and extension (without its dot) of a file name.
void SplitFileName(const std::string& path, std::string& name, std::string& extension);

// Every single-byte ' ', '\t', '\r', or both '\r' and '\n', removed.
std::string RemoveSpaces(std::string s);
std::string RemoveTabs(std::string s);
std::string RemoveCR(std::string s);
std::string RemoveCRLF(std::string s);
// Every '\r' removed, then one put before every '\n'.
std::string ToCrLf(std::string s);
// "X:\" of an absolute drive path; empty for relative and network paths.
std::string GetDriveRoot(const std::string& path);
// The rest of path after base (compared ignoring ASCII case) and its separator;
// empty when path is not below base or base is empty.
std::string GetRelativePath(const std::string& path, const std::string& base);
// rel resolved against base (the current folder when empty): "..\" goes up,
// ".\" is skipped; an absolute rel stands as it is.
std::string ResolvePath(const std::string& base, const std::string& rel);

}  // namespace trevlin
