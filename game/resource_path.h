// Turning the names written in scenario scripts into data paths, and choosing
// the folder a scene script is read from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// prefix + name + "." + extension, lower-cased: an empty name gives an empty
// path; a name that already starts with the prefix (either slash) keeps it once;
// a short extension (up to five characters after the dot) on the name is
// dropped, a longer tail after a dot stays part of the name.
std::string BuildResourcePath(std::string_view prefix, std::string_view name, std::string_view extension);

// The decimal number at the start of a field, as the definition files write
// ids (leading blanks and a sign allowed; 0 when there are no digits; clamped
// to 32 bits).
std::int32_t ParseDefinitionNumber(std::string_view field);
