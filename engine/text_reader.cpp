/*
 * Copies a whole text, from a file or from memory, into a buffer that always ends in CR LF NUL,
 * then hands it out one significant line per ScanFields call. m_Cursor and m_Line carry the
 * position between calls until SkipLines or a new load rewinds them. Because of that tail, every
 * line scanned, the last one included, meets an LF before m_End.
 */
#include "engine/text_reader.h"

#include <cstring>

#include "engine/file.h"

namespace {

// Used before and between fields; inside a field a CR is dropped rather than ending it.
bool IsSeparator(char c) { return c == '\t' || c == '\r' || c == ' ' || c == ','; }

}  // namespace

bool CTextReader::Load(const std::string& path) {
    Free();
    CFile file;
    if (!file.Load(path)) return false;
    long size = file.GetSize();
    // A negative size gives an empty text, and Load still returns true, since only a file that
    // does not open gives false.
    std::vector<char> text(size > 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t got = text.empty() ? 0 : file.Read(text.data(), 1, text.size());
    Assign(text.data(), got);
    return true;
}

void CTextReader::Assign(const void* data, std::size_t size) {
    // Example: the 3 bytes "a,b" become a 6-byte buffer of a, comma, b, CR, LF, NUL, with m_End at
    // 5.
    m_Buffer.assign(size + 3, 0);
    if (size) std::memcpy(m_Buffer.data(), data, size);
    m_Buffer[size] = '\r';
    m_Buffer[size + 1] = '\n';
    m_Buffer[size + 2] = 0;
    m_Cursor = 0;
    m_End = size + 2;
    m_Line = 1;
    m_Size = size;
}

void CTextReader::Free() {
    m_Buffer.clear();
    m_Buffer.shrink_to_fit();
    m_Cursor = m_End = m_Size = 0;
    m_Line = 0;
}

void CTextReader::_SkipPastLineEnd() {
    while (m_Cursor < m_End && m_Buffer[m_Cursor] != '\n') ++m_Cursor;
    if (m_Cursor < m_End) ++m_Cursor;
    ++m_Line;
}

bool CTextReader::ScanFields(std::size_t count, std::string* const* fields) {
    for (std::size_t i = 0; i < count; ++i) fields[i]->clear();
    if (m_Buffer.empty()) return true;
    std::string scratch;
    const char* text = m_Buffer.data();

    // The first field character of the next significant line.
    while (m_Cursor < m_End) {
        char c = text[m_Cursor];
        if (IsSeparator(c)) {
            ++m_Cursor;
        } else if (c == '\n') {
            ++m_Cursor;
            ++m_Line;
        } else if (c == '/') {
            _SkipPastLineEnd();
        } else {
            break;
        }
    }
    if (m_Cursor >= m_End) return true;

    for (std::size_t i = 0;; ++i) {
        // Later fields see a comment only right after the one byte that ended the previous field:
        // in "a  //x", with two spaces, "//x" is read as a field.
        if (i > 0 && m_Cursor + 1 < m_End && text[m_Cursor] == '/' && text[m_Cursor + 1] == '/') {
            _SkipPastLineEnd();
            return false;
        }
        while (m_Cursor < m_End && IsSeparator(text[m_Cursor])) ++m_Cursor;
        if (m_Cursor >= m_End) return true;
        if (text[m_Cursor] == '\n') {
            ++m_Cursor;
            ++m_Line;
            return false;
        }
        // With count 0 the field lands in scratch, and the rest of the line is dropped below.
        std::string& out = i < count ? *fields[i] : scratch;
        out.clear();
        char terminator = 0;
        while (m_Cursor < m_End) {
            char c = text[m_Cursor++];
            if (c == '\t' || c == ' ' || c == ',' || c == '\n') {
                terminator = c;
                break;
            }
            // So the bytes a, CR, b inside one field read as "ab".
            if (c != '\r') out += c;
        }
        // A caller's field ends at its first NUL, as a C string would.
        std::size_t nul = out.find('\0');
        if (nul != std::string::npos) out.resize(nul);
        if (terminator == '\n') {
            ++m_Line;
            return false;
        }
        // After the last wanted field, the rest of its line is dropped: Scan2 on "a b c" gives a
        // and b and skips c.
        if (i + 1 >= count) {
            if (m_Cursor < m_End && text[m_Cursor] == '\n') {
                ++m_Cursor;
                ++m_Line;
            } else {
                _SkipPastLineEnd();
            }
            return false;
        }
    }
}

bool CTextReader::Scan1(std::string& a) {
    std::string* f[] = {&a};
    return ScanFields(1, f);
}
bool CTextReader::Scan2(std::string& a, std::string& b) {
    std::string* f[] = {&a, &b};
    return ScanFields(2, f);
}
bool CTextReader::Scan3(std::string& a, std::string& b, std::string& c) {
    std::string* f[] = {&a, &b, &c};
    return ScanFields(3, f);
}
bool CTextReader::Scan4(std::string& a, std::string& b, std::string& c, std::string& d) {
    std::string* f[] = {&a, &b, &c, &d};
    return ScanFields(4, f);
}
bool CTextReader::Scan5(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e) {
    std::string* f[] = {&a, &b, &c, &d, &e};
    return ScanFields(5, f);
}
bool CTextReader::Scan6(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e,
                        std::string& g) {
    std::string* f[] = {&a, &b, &c, &d, &e, &g};
    return ScanFields(6, f);
}
bool CTextReader::Scan7(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e,
                        std::string& g, std::string& h) {
    std::string* f[] = {&a, &b, &c, &d, &e, &g, &h};
    return ScanFields(7, f);
}
bool CTextReader::Scan8(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e,
                        std::string& g, std::string& h, std::string& k) {
    std::string* f[] = {&a, &b, &c, &d, &e, &g, &h, &k};
    return ScanFields(8, f);
}

void CTextReader::SkipLines(int n) {
    if (m_Buffer.empty()) return;
    m_Cursor = 0;
    m_Line = 1;
    std::string scratch;
    // Scan1 passes over blank and comment lines by itself, so only significant lines count toward
    // n - 1.
    for (int i = 1; i < n; ++i) Scan1(scratch);
}
