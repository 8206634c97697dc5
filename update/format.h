// Printf-style formatting of the update tool, bounded to the caller's buffer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace trevlin {

// Formats into buffer (size bytes with the NUL); a text that does not fit is cut
// at the last whole character that fits. Returns the length written.
std::size_t FormatInto(char* buffer, std::size_t size, const char* format, std::va_list args);

// Formats into a 4096-byte buffer and removes one trailing '\n'.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string IntToString(int value);
std::string FloatToString(double value);
// "%d" / "%f" through the C run time; an empty or unreadable text gives 0.
int ParseInt(const std::string& text);
double ParseFloat(const std::string& text);

}  // namespace trevlin

namespace trevlin {

// A UTF-8 literal of the source as the Shift-JIS text the framework speaks.
std::string Sjis(const char* utf8);

}  // namespace trevlin
