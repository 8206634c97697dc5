/*
 * Builds glossary entries from a CTextReader scan, counting groups by headings and rows by
 * headings and words together.
 */
#include "engine/glossary.h"

#include "engine/text_reader.h"
#include "platform/encoding.h"

bool CGlossary::Load() { return LoadFrom("cfg\\dic_word.txt"); }

bool CGlossary::LoadFrom(const std::string& path) {
    m_Entries.clear();
    CTextReader reader;
    if (!reader.Load(path)) return false;
    int group = 0;
    int row = 0;  // rows of the word list: headings and words
    std::string keyword, second;
    while (!reader.Scan2(keyword, second)) {
        if (keyword == "#content_title") {
            ++group;
            // A heading takes a row of its own: after a heading and two words, the next heading is
            // row 3 and its first word row 4.
            ++row;
        } else if (keyword == "#content") {
            std::string skipped, text;
            reader.Scan1(skipped);
            reader.Scan1(text);
            text.resize(SjisPrefixLength(text, kMaxText));
            m_Entries.push_back(CGlossaryEntry{text, group, row++});
        }
    }
    reader.Free();
    return true;
}
