// The tokenizer of the definition files ("cfg", "pt", "sc"): the next
// significant line is handed out as up to N fields. Fields are separated by tab,
// CR, space or comma (several in a row count as one, so no field is empty); LF
// ends a line; a "/" first on a line makes it a comment; "//" right after the
// separator that ended a field ends the line. There is no quoting; bytes from
// 0x80 up are ordinary field characters, so Shift-JIS text passes through.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CTextReader {
public:
    // Reads the whole file through the file front; false when it does not open
    // (every scan then reports the end at once).
    bool Load(const std::string& path);
    // Takes the text from memory instead of a file.
    void Assign(const void* data, std::size_t size);
    void Free();
    void Clear() { Free(); }

    // Reads the next significant line into fields[0..count-1] (fields beyond
    // those found are empty). Returns true only when the text is exhausted and
    // nothing was read; false after each line.
    bool ScanFields(std::size_t count, std::string* const* fields);
    bool Scan1(std::string& a);
    bool Scan2(std::string& a, std::string& b);
    bool Scan3(std::string& a, std::string& b, std::string& c);
    bool Scan4(std::string& a, std::string& b, std::string& c, std::string& d);
    bool Scan5(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e);
    bool Scan6(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e, std::string& f);
    bool Scan7(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e, std::string& f,
               std::string& g);
    bool Scan8(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e, std::string& f,
               std::string& g, std::string& h);

    // Back to the start, then n - 1 lines skipped (n of 1 or less skips nothing).
    void SkipLines(int n);

    // 1 after loading, counting the line breaks passed; 0 without a text.
    int GetLineNumber() const { return m_Line; }
    std::size_t GetSize() const { return m_Size; }
    bool IsLoaded() const { return !m_Buffer.empty(); }

private:
    void _SkipPastLineEnd();

    std::vector<char> m_Buffer;  // the text, then CR LF NUL
    std::size_t m_Cursor = 0;
    std::size_t m_End = 0;  // index of the final NUL
    int m_Line = 0;
    std::size_t m_Size = 0;
};
