// Turning the names written in scenario scripts into data paths, and choosing
// the folder a scene script is read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// prefix + name + "." + extension, lower-cased: an empty name gives an empty
// path; a name that already starts with the prefix (either slash) keeps it
// once; a short extension (up to five characters after the dot) on the name is
// dropped, a longer tail after a dot stays part of the name. The engine keeps
// paths in 264-byte buffers: a name or a path that does not fit (263 bytes and
// the NUL) gives an empty path, which no file matches, rather than a cut one.
inline constexpr std::size_t kResourcePathMax = 263;
std::string BuildResourcePath(std::string_view prefix, std::string_view name, std::string_view extension);

// "cfg\bg.txt": the backgrounds kept in the "bg" folder, one path a line.
inline constexpr const char* kBackgroundListPath = "cfg\\bg.txt";
// Whether path is a whole line of the background list (false when the list
// does not open).
bool IsListedBackground(std::string_view path);
// The background picture for a script name: "bg\<name>.bmp" when the list
// holds it, else "cg\<name>.bmp" with fromCg set.
std::string ResolveBackgroundPath(std::string_view name, bool& fromCg);

// The decimal number at the start of a field, as the definition files write
// ids (leading blanks and a sign allowed; 0 when there are no digits; clamped
// to 32 bits).
std::int32_t ParseDefinitionNumber(std::string_view field);
