// Writer of the updater's setup-information file "Information.reg": a
// little-endian u32 record count, then 1044-byte records of four 260-byte
// Shift-JIS texts with their NULs (name, install folder, program path, second
// program path) and a u32 flag. For hostile fixtures the count can differ from
// the records written, bytes can follow the last record, and a field can fill
// all 260 bytes without a NUL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/archive_writer.h"

inline constexpr std::size_t kSetupInfoFieldSize = 260;

struct SSetupInfoRecord {
    std::string fields[4];     // Shift-JIS: name, install folder, program, second program
    std::uint32_t flag = 0;    // written as given
    bool unterminated[4] = {};  // the field's text repeated to fill all 260 bytes, no NUL
};

class CSetupInfoWriter {
public:
    // Refuses (with a reason) a text over 259 bytes, or an empty unterminated one.
    bool AddRecord(const SSetupInfoRecord& record, std::string& error);
    // The count written in place of the number of records.
    void SetCount(std::uint32_t count) {
        m_Count = count;
        m_CountSet = true;
    }
    // Bytes written after the last record.
    void SetTail(const Bytes& tail) { m_Tail = tail; }

    Bytes Build() const;

private:
    std::vector<SSetupInfoRecord> m_Records;
    std::uint32_t m_Count = 0;
    bool m_CountSet = false;
    Bytes m_Tail;
};

// The stand-in game program that the updater copies: a shell script printing
// "Quorvan " and label, executable.
std::string BuildDummyProgram(const std::string& label);
