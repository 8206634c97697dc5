// Shift-JIS (code page 932) is the engine's only text encoding; the host speaks
// UTF-8. Every conversion between the two goes through this helper.
#pragma once

#include <string>
#include <string_view>

// True for the first byte of a double-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsShiftJisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Converts Shift-JIS to UTF-8. False when the input holds bytes CP932 cannot
// decode; out then holds the text converted up to the first bad byte.
bool SjisToUtf8(std::string_view sjis, std::string& out);
// Converts UTF-8 to Shift-JIS. False when a character has no CP932 form; out then
// holds the characters before it.
bool Utf8ToSjis(std::string_view utf8, std::string& out);

// Lenient forms for display: characters that cannot be converted are dropped.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);

// Shift-JIS to Unicode code points, one per character (a double-byte pair is one).
// Undecodable bytes give U+FFFD.
std::u32string SjisToCodePoints(std::string_view sjis);

// Longest prefix of text of at most maxBytes bytes that does not end inside a
// double-byte character.
std::size_t SjisPrefixLength(std::string_view text, std::size_t maxBytes);
