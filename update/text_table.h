// Line-oriented text read whole into memory and handed out line by line, raw or
// cut into fields. Shift-JIS aware: a lead byte and the byte after it are taken
// together and never read as a separator, a line end or a comment mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevlin {

class CTextTable {
public:
    CTextTable() = default;
    ~CTextTable() = default;

    // The whole file through the file front (plain or packed); false when it
    // cannot be opened or read in full.
    bool Load(const std::string& path);
    bool LoadFromMemory(const void* data, std::uint32_t length);
    void Free();

    // The next non-empty line after cleaning (blank runs and comma runs cut as
    // switched, "//" comments removed, one leading space skipped), cut into at
    // most n fields (fields[0..n-1], the missing ones empty). False at the end.
    bool ReadFields(int n, std::string* fields);
    bool ReadFields(std::vector<std::string>& fields) {
        return ReadFields(static_cast<int>(fields.size()), fields.data());
    }
    // The next physical line as it stands, without CR and LF; not counted.
    bool ReadLine(std::string& out);
    // Back to the start, then skip lines as ReadFields reads them; true when
    // exactly skip lines were there.
    bool Rewind(int skip = 0);
    bool IsEnd() const;
    int GetLineCount() const { return m_LineCount; }

    void SetSpaceSeparates(bool on) { m_SpaceSeparates = on; }
    void SetCommaSeparates(bool on) { m_CommaSeparates = on; }
    void SetCollapseBlanks(bool on) { m_CollapseBlanks = on; }
    void SetCollapseCommas(bool on) { m_CollapseCommas = on; }
    bool GetSpaceSeparates() const { return m_SpaceSeparates; }
    bool GetCommaSeparates() const { return m_CommaSeparates; }
    bool GetCollapseBlanks() const { return m_CollapseBlanks; }
    bool GetCollapseCommas() const { return m_CollapseCommas; }

private:
    bool _ReadPhysicalLine(std::string& out);
    void _Clean(std::string& line) const;

    std::vector<char> m_Buffer;  // the content and one '\n'
    bool m_Loaded = false;
    std::uint32_t m_Position = 0;
    std::uint32_t m_Size = 0;
    int m_LineCount = 0;
    bool m_SpaceSeparates = true;
    bool m_CommaSeparates = true;
    bool m_CollapseBlanks = true;
    bool m_CollapseCommas = false;
};

}  // namespace trevlin
