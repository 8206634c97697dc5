// The state of the current play-through, saved in slots: a block of 78,400
// bytes (two tables of 200 signed 32-bit values, then 150 text slots of 512
// bytes) and a list of file names. Its file "save\<name>" holds the block,
// the tag "FILENAME_STRINGS" with its NUL, each name as a 32-bit length (text
// length + 1) and the text with its NUL, and finally 0xFFFFFFFF. All numbers
// little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file.h"

class CGameState {
public:
    static constexpr int kValueCount = 400;  // value n is the block's 32-bit integer at byte 4n
    static constexpr int kTextSlots = 150;
    static constexpr std::size_t kTextSize = 512;
    static constexpr std::size_t kBlockSize = 78400;
    static constexpr char kNamesTag[] = "FILENAME_STRINGS";  // written with its NUL: 17 bytes

    // With a name: loads "save\<name>" at once and saves it when destroyed.
    // Without one: a state in memory only (never loaded or saved by itself).
    explicit CGameState(const std::string& name = std::string());
    virtual ~CGameState();
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // Resets, then reads the file with the CD-ROM fallback switched off. A
    // missing file leaves the reset state; a short one leaves zeros after what
    // it holds; a wrong tag leaves the list empty. False when nothing opened.
    bool Load();
    // Writes the file (through a temporary file), creating "save".
    bool Save() const;
    // Both tables 0, every text slot empty, no names.
    void Reset();
    void ClearNames() { m_Names.clear(); }
    void CopyFrom(const CGameState& other);
    void CopyNamesFrom(const CGameState& other);

    // Value indexes outside 0 to 399 read as 0 and are not written.
    std::int32_t GetValue(int index) const;
    void SetValue(int index, std::int32_t value);
    // Slot text up to its NUL (at most 512 bytes); "" outside 0 to 149.
    std::string GetText(int slot) const;
    // Stores at most 511 bytes (never cutting a double-byte character) and a NUL.
    void SetText(int slot, std::string_view text);

    const std::vector<std::string>& GetNames() const { return m_Names; }
    // Appends a name (cut at an embedded NUL).
    void AddName(std::string_view name);

    const std::string& GetName() const { return m_Name; }
    // "save\<name>".
    std::string GetPath() const;

    // The block as stored, and back (a short block leaves zeros).
    std::vector<std::uint8_t> GetBlock() const;
    void SetBlock(const std::uint8_t* bytes, std::size_t size);

    // The file's contents after the reset: block, tag and names from an open file.
    void ReadFrom(CFileBase& file);
    bool WriteTo(CFileBase& file) const;

private:
    void _ReadNames(CFileBase& file);
    bool _WriteNames(CFileBase& file) const;

    std::string m_Name;
    std::array<std::int32_t, kValueCount> m_Values{};
    std::array<std::array<char, kTextSize>, kTextSlots> m_Texts{};
    std::vector<std::string> m_Names;
};
