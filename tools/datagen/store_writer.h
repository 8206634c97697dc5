// Writers of the save stores: "save\gdata.sav" (6000 little-endian 32-bit
// values) and state files (the 78,400-byte block, the "FILENAME_STRINGS" tag,
// the name list and its 0xFFFFFFFF end). The state writer can leave out or
// change the tag and the end, and write any lengths, for hostile fixtures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datagen/archive_writer.h"

// values[i] is global variable i; the rest are 0.
Bytes BuildGlobalVariablesFile(const std::map<int, std::int32_t>& values);

struct CStateFile {
    std::map<int, std::int32_t> values;     // value index 0..399 -> value
    std::map<int, std::string> texts;       // slot 0..149 -> Shift-JIS text (cut to 511 bytes)
    std::vector<std::string> names;         // the name list
    std::string tag = "FILENAME_STRINGS";   // written with a NUL after it
    bool withTag = true;
    bool withEnd = true;
    // Entries written as raw {length, bytes} after the names (hostile lengths).
    std::vector<std::pair<std::uint32_t, std::string>> rawEntries;

    Bytes Build() const;
};
