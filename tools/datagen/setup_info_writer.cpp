/*
 * Builds the updater's setup-information file in memory: AddRecord checks each record's four texts
 * and keeps a copy, SetCount and SetTail change what surrounds the records, and Build writes the
 * count, every kept record as four 260-byte fields plus the flag, then the tail. BuildDummyProgram
 * makes the shell script used as a program to copy.
 */
#include "tools/datagen/setup_info_writer.h"

namespace {

// Little-endian: the lowest byte goes first, so 0x01020304 becomes 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

bool CSetupInfoWriter::AddRecord(const SSetupInfoRecord& record, std::string& error) {
    for (int i = 0; i < 4; ++i) {
        // An unterminated field repeats its text by index modulo the text's length in Build, so an
        // empty text would give nothing to repeat.
        if (record.unterminated[i] && record.fields[i].empty()) {
            error = "an unterminated field needs a text to fill it with";
            return false;
        }
        // A terminated text of at most 259 bytes leaves at least one zero byte in the 260-byte
        // field to end it.
        if (!record.unterminated[i] && record.fields[i].size() > kSetupInfoFieldSize - 1) {
            error = "a text is longer than 259 bytes: " + record.fields[i].substr(0, 40) + "...";
            return false;
        }
    }
    m_Records.push_back(record);
    return true;
}

Bytes CSetupInfoWriter::Build() const {
    Bytes out;
    // Without SetCount the stored count is the number of records kept; with it, any value is
    // written, even one that does not match the records.
    PutU32(out, m_CountSet ? m_Count : static_cast<std::uint32_t>(m_Records.size()));
    for (const auto& r : m_Records) {
        for (int i = 0; i < 4; ++i) {
            // The field starts all zero, so a shorter terminated text is followed by NULs up to
            // 260 bytes.
            Bytes field(kSetupInfoFieldSize, 0);
            const std::string& text = r.fields[i];
            if (r.unterminated[i]) {
                // Cycles through the text: "ab" gives "abab..." over all 260 bytes, with no NUL.
                for (std::size_t k = 0; k < kSetupInfoFieldSize; ++k)
                    field[k] = static_cast<std::uint8_t>(text[k % text.size()]);
            } else {
                std::copy(text.begin(), text.end(), field.begin());
            }
            out.insert(out.end(), field.begin(), field.end());
        }
        PutU32(out, r.flag);
    }
    out.insert(out.end(), m_Tail.begin(), m_Tail.end());
    return out;
}

std::string BuildDummyProgram(const std::string& label) {
    std::string quoted;
    // Each single quote becomes '\'' (close the quote, an escaped quote, reopen), so the label
    // it's becomes 'Quorvan it'\''s' and the shell prints it as given.
    for (char c : label) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return "#!/bin/sh\necho 'Quorvan " + quoted + "'\n";
}
