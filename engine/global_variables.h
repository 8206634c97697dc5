// The 6000 global values that outlive every play-through (gallery and bonus
// unlocks), kept in "save\gdata.sav": the values in index order, 4 bytes each,
// little-endian, no header.
#pragma once

#include <array>
#include <cstdint>

class CGlobalVariables {
public:
    static constexpr int kCount = 6000;

    // Loads at once; the destructor saves.
    CGlobalVariables();
    virtual ~CGlobalVariables();
    CGlobalVariables(const CGlobalVariables&) = delete;
    CGlobalVariables& operator=(const CGlobalVariables&) = delete;

    // All zero, then the values the file holds (a short or missing file leaves
    // zeros). The file may come from the CD-ROM like any data file.
    bool Load();
    // Writes the whole file (through a temporary file), creating "save".
    bool Save() const;
    void Clear() { m_Values.fill(0); }

    // Indexes outside 0 to 5999 read as 0 and are not written.
    std::int32_t Get(int index) const;
    void Set(int index, std::int32_t value);

private:
    std::array<std::int32_t, kCount> m_Values{};
};

// "save\gdata.sav".
const char* GetGlobalVariablesPath();
