/*
 * Provides bounded printf formatting, number conversion through the C run time, and turning UTF-8
 * source literals into Shift-JIS. FormatInto does the formatting; FormatString and the
 * number-to-text helpers all reach it through a 4096-byte stack buffer.
 */
#include "update/format.h"

#include <cstdio>

#include "platform/encoding.h"

namespace trevlin {

std::size_t FormatInto(char* buffer, std::size_t size, const char* format, std::va_list args) {
    if (!buffer || size == 0) return 0;
    // The buffer is always left as a valid empty string, even for a null format or a vsnprintf
    // failure.
    buffer[0] = 0;
    if (!format) return 0;
    int wanted = std::vsnprintf(buffer, size, format, args);
    if (wanted < 0) {
        buffer[0] = 0;
        return 0;
    }
    std::size_t length = static_cast<std::size_t>(wanted);
    // vsnprintf returns the length it wanted. With size 8 and a 20-byte text, wanted is 20 and
    // only 7 bytes were kept; SjisPrefixLength then shortens those 7 to a whole-character
    // boundary.
    if (length >= size) {
        // Cut: never leave half of a double-byte character at the end.
        length = SjisPrefixLength(std::string_view(buffer, size - 1), size - 1);
        buffer[length] = 0;
    }
    return length;
}

std::string FormatString(const char* format, ...) {
    char buffer[4096];
    std::va_list args;
    va_start(args, format);
    std::size_t length = FormatInto(buffer, sizeof(buffer), format, args);
    va_end(args);
    // Only one newline is removed, so "a\n\n" keeps one of them. A text longer than 4095 bytes has
    // already been cut.
    if (length > 0 && buffer[length - 1] == '\n') --length;
    return std::string(buffer, length);
}

std::string IntToString(int value) { return FormatString("%d", value); }
std::string FloatToString(double value) { return FormatString("%f", value); }

int ParseInt(const std::string& text) {
    int value = 0;
    // Any text without a leading number gives 0; "12abc" gives 12.
    return std::sscanf(text.c_str(), "%d", &value) == 1 ? value : 0;
}

double ParseFloat(const std::string& text) {
    double value = 0;
    return std::sscanf(text.c_str(), "%lf", &value) == 1 ? value : 0;
}

}  // namespace trevlin

namespace trevlin {

// A null pointer is converted as an empty text.
std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8 ? utf8 : ""); }

}  // namespace trevlin
