// The entries of the two dictionary lists as read from their definition
// files: the contents ("cfg\dic_mokuzi.txt": titles, spacers and the anchors of
// seven tabs) and the words ("cfg\dic_word.txt": headings and words with their
// explanations, anchored to ten kana-row tabs). A missing file gives no entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTextReader;

struct CDicContentsEntry {
    enum Kind { kTitle = 0, kSpacer = 1 };
    std::int32_t m_Kind = kTitle;
    std::int32_t m_Tab = -1;   // tab group 0..9 when this entry anchors one
    std::int32_t m_Page = -1;  // picture page the title opens, -1 none
    std::string m_Text;
};

struct CDicWordEntry {
    enum Kind { kWord = 0, kHeading = 1 };
    // The explanation holds at most this many bytes, cut on a whole character.
    static constexpr std::size_t kMaxBody = 1023;
    std::int32_t m_Kind = kWord;
    std::int32_t m_Picture = -1;  // contents page of the word's picture, -1 none
    std::int32_t m_Tab = -1;      // kana-row group 0..9 when this entry anchors one
    std::string m_Body;           // lines joined, each followed by "/n"
    std::string m_Key;            // the key line, kept for the glossary
    std::string m_Title;
};

// The list titles and headings are cut to this many bytes on a whole character.
inline constexpr std::size_t kDicMaxTitle = 255;

std::vector<CDicContentsEntry> ReadDicContents(CTextReader& reader);
std::vector<CDicContentsEntry> LoadDicContents(const std::string& path);
std::vector<CDicWordEntry> ReadDicWords(CTextReader& reader);
std::vector<CDicWordEntry> LoadDicWords(const std::string& path);

// "none", a missing field and anything that is not a non-negative decimal
// number (or does not fit) give -1.
std::int32_t ParseDicPage(const std::string& field);
// The first entry anchored to the tab group, or -1.
template <class Entry>
int FindDicAnchor(const std::vector<Entry>& entries, int tab) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_Tab == tab) return static_cast<int>(i);
    return -1;
}
