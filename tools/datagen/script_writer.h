// Scenario-script files written byte by byte, for fixtures the script program's
// own Save cannot produce: any count, lengths, links and strings, stored as given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RawScriptRecord {
    std::int32_t code = 0;
    std::array<std::int32_t, 16> param{};
    std::array<std::int32_t, 16> strLen{};
    std::array<std::int32_t, 16> link{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Bytes stored after the fixed part, as they are (the strings of the slots
    // whose length is not 0, in slot order).
    std::string strings;

    // Sets slot s to text with its NUL and the matching length.
    void SetString(int s, const std::string& text);
};

struct RawScriptFile {
    std::string magic = std::string("DIZODAV_ADVSCRIPT") + '\0';
    // The stored count; by default the number of records.
    std::int64_t count = -1;
    std::vector<RawScriptRecord> records;

    std::string ToBytes() const;
};
