/*
 * Keeps story messages as fixed-size records in a vector, oldest first, and reads them back
 * newest-first by index. Add copies a record, or builds one through the bounded setters, and
 * appends it. Find maps index i to element size - 1 - i, and Get, GetFull and GetText all go
 * through Find, so an index outside the records gives false or an empty string. Clear empties the
 * records and resets the stored position.
 */
#include "game/text_history.h"

#include <algorithm>
#include <cstring>

namespace {

// A byte in 0x81..0x9F or 0xE0..0xFC starts a two-byte character; any other byte is a character on
// its own.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Copies at most size - 1 bytes and a NUL, never splitting a double-byte
// character; the copy stops at an embedded NUL.
template <std::size_t N>
void CopyBounded(std::array<char, N>& out, std::string_view value) {
    // find gives npos when there is no NUL, and min then keeps the whole view.
    value = value.substr(0, std::min(value.find('\0'), value.size()));
    std::size_t length = 0;
    while (length < value.size()) {
        const std::size_t step = IsLead(static_cast<unsigned char>(value[length])) ? 2 : 1;
        // With N = 64 at most 63 bytes fit: a lead byte at offset 62 needs 64 > 63 and stops the
        // copy at 62. A lead byte that is the view's last byte has no partner and is dropped.
        if (length + step > N - 1 || length + step > value.size()) break;
        length += step;
    }
    if (length != 0) std::memcpy(out.data(), value.data(), length);
    // Since length is at most N - 1, this always writes at least one NUL and clears any bytes left
    // from an earlier, longer value.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(length), out.end(), '\0');
}

}  // namespace

void TextHistoryRecord::SetVoice(std::string_view value) { CopyBounded(voice, value); }
void TextHistoryRecord::SetText(std::string_view value) { CopyBounded(text, value); }

CTextHistory& CTextHistory::Global() {
    static CTextHistory history;
    return history;
}

int CTextHistory::Add(const TextHistoryRecord& record) {
    m_Records.push_back(record);
    // Arrays copied from elsewhere may lack their NUL.
    m_Records.back().voice.back() = 0;
    m_Records.back().text.back() = 0;
    // The count after the push, so the record just added is index 0.
    return GetCount();
}

int CTextHistory::Add(std::int32_t speaker, std::string_view text, std::string_view voice, std::int32_t pan,
                      std::int32_t volume) {
    TextHistoryRecord record;
    record.speaker = speaker;
    record.SetText(text);
    record.SetVoice(voice);
    record.pan = pan;
    record.volume = volume;
    return Add(record);
}

const TextHistoryRecord* CTextHistory::Find(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    // Index 0 maps to the last element: with 5 records, index 1 reads m_Records[3].
    return &m_Records[m_Records.size() - 1 - static_cast<std::size_t>(index)];
}

bool CTextHistory::Get(int index, std::int32_t& speaker, std::string& text, std::string& voice) const {
    const TextHistoryRecord* record = Find(index);
    if (!record) return false;
    speaker = record->speaker;
    text = record->GetText();
    voice = record->GetVoice();
    return true;
}

bool CTextHistory::GetFull(int index, TextHistoryRecord& out) const {
    const TextHistoryRecord* record = Find(index);
    if (!record) return false;
    out = *record;
    return true;
}

std::string CTextHistory::GetText(int index) const {
    const TextHistoryRecord* record = Find(index);
    return record ? record->GetText() : std::string();
}

void CTextHistory::Clear() {
    m_Records.clear();
    m_Position = 0;
}
