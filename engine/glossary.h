// The glossary of the word dictionary, read from "cfg\dic_word.txt": each
// "#content_title" line opens the next group; each "#content" line starts an
// entry whose text is the first field of the second line after it.
#pragma once

#include <string>
#include <vector>

struct CGlossaryEntry {
    std::string text;  // at most 127 bytes, never ending inside a double-byte character
    int group = 0;     // 1 for the entries after the first "#content_title"; 0 before it
    // The word's row in the word dictionary's list, which counts the headings
    // too: the number a word link hands to the dictionary. (The group number
    // would open the wrong row.)
    int entry = 0;
};

class CGlossary {
public:
    static constexpr std::size_t kMaxText = 127;

    virtual ~CGlossary() = default;
    // Replaces the entries by those of the file; a missing file leaves none.
    bool Load();
    bool LoadFrom(const std::string& path);
    void Clear() { m_Entries.clear(); }

    const std::vector<CGlossaryEntry>& GetEntries() const { return m_Entries; }
    std::size_t GetCount() const { return m_Entries.size(); }

private:
    std::vector<CGlossaryEntry> m_Entries;
};
