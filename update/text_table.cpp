/*
 * Keeps a whole text in one buffer, with a '\n' appended, and reads it through one position.
 * ReadLine gives raw lines. ReadFields skips empty lines, cleans each through _Clean and splits it
 * by the switches, counting what it returns. Rewind resets the position and the count.
 */
#include "update/text_table.h"

#include <cstring>

#include "platform/encoding.h"
#include "update/file.h"

namespace trevlin {

namespace {

bool IsLead(char c) { return IsShiftJisLeadByte(static_cast<unsigned char>(c)); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool CTextTable::Load(const std::string& path) {
    Free();
    CFile file;
    if (file.Open(path) != 1) return false;
    // A size that cannot be asked must not become an allocation of 0 bytes.
    std::uint32_t size = file.GetSize();
    if (size == 0xFFFFFFFF) return false;
    std::vector<char> content(size);
    if (size > 0 && file.Read(content.data(), 1, size) != size) return false;
    return LoadFromMemory(content.data(), size);
}

bool CTextTable::LoadFromMemory(const void* data, std::uint32_t length) {
    Free();
    if (!data && length > 0) return false;
    // m_Size + 1 marks the end of reading, and the largest 32-bit length would wrap it to 0.
    if (length == 0xFFFFFFFF) return false;
    m_Buffer.resize(static_cast<std::size_t>(length) + 1);
    if (length > 0) std::memcpy(m_Buffer.data(), data, length);
    // The extra '\n' ends the last line even when the content has none.
    m_Buffer[length] = '\n';
    m_Size = length;
    m_Loaded = true;
    return true;
}

void CTextTable::Free() {
    std::vector<char>().swap(m_Buffer);
    m_Loaded = false;
    m_Position = 0;
    m_Size = 0;
    m_LineCount = 0;
}

// The position passes m_Size only once the appended '\n' has been read, so an empty text still
// yields one empty line.
bool CTextTable::IsEnd() const { return !m_Loaded || m_Position > m_Size; }

bool CTextTable::_ReadPhysicalLine(std::string& out) {
    out.clear();
    if (IsEnd()) return false;
    const std::uint32_t end = m_Size + 1;
    while (m_Position < end) {
        char c = m_Buffer[m_Position++];
        if (c == '\n') break;
        if (c == '\r') continue;
        out.push_back(c);
        // A lead byte takes its next byte unless that byte is the appended '\n', which must stay
        // to end the line.
        if (IsLead(c) && m_Position < m_Size) out.push_back(m_Buffer[m_Position++]);
    }
    return true;
}

void CTextTable::_Clean(std::string& line) const {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (IsLead(c) && i + 1 < line.size()) {
            i += 2;
            continue;
        }
        // The first blank of a run is kept and the rest erased: "a \t b" becomes "a b".
        if (IsBlank(c) && m_CollapseBlanks) {
            std::size_t j = i + 1;
            while (j < line.size() && IsBlank(line[j])) ++j;
            line.erase(i + 1, j - i - 1);
        } else if (c == ',' && m_CollapseCommas) {
            std::size_t j = i + 1;
            while (j < line.size() && line[j] == ',') ++j;
            line.erase(i + 1, j - i - 1);
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            line.erase(i);
            break;
        }
        ++i;
    }
}

bool CTextTable::ReadFields(int n, std::string* fields) {
    for (int k = 0; k < n && fields; ++k) fields[k].clear();
    if (!m_Loaded) return false;
    std::string line;
    for (;;) {
        if (!_ReadPhysicalLine(line)) return false;
        if (line.empty()) continue;
        // The last line too, whether or not the content ends with a line feed.
        _Clean(line);
        if (!line.empty()) break;
    }
    // After collapsing, at most one leading blank remains; a space there is skipped, but a tab is
    // not.
    std::size_t i = (m_CollapseBlanks && line[0] == ' ') ? 1 : 0;
    int field = 0;
    for (; i < line.size() && field < n; ++i) {
        char c = line[i];
        if (IsLead(c) && i + 1 < line.size()) {
            if (fields) fields[field].append(line, i, 2);
            ++i;
            continue;
        }
        // With the defaults, "a, b,c" gives a, an empty field, b and c, because the comma and the
        // following space each end a field.
        bool separator = (c == ',' && m_CommaSeparates) || (IsBlank(c) && m_SpaceSeparates && m_CommaSeparates);
        if (separator) {
            ++field;
            continue;
        }
        if (fields) fields[field].push_back(c);
    }
    // Only lines that ReadFields returns are counted, which Rewind's skip relies on.
    ++m_LineCount;
    return true;
}

bool CTextTable::ReadLine(std::string& out) { return _ReadPhysicalLine(out); }

bool CTextTable::Rewind(int skip) {
    m_Position = 0;
    m_LineCount = 0;
    for (int k = 0; k < skip; ++k)
        if (!ReadFields(0, nullptr)) return false;
    return true;
}

}  // namespace trevlin
