/*
 * Checks how contents and word dictionary text is parsed into entries. The text is written as
 * UTF-8, turned into Shift-JIS with Utf8ToSjis, and fed through a CTextReader to ReadDicContents
 * or ReadDicWords. It also covers page-number parsing, cutting long bodies on a character
 * boundary, missing files, and glossary entry numbers indexing the word list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/glossary.h"
#include "engine/text_reader.h"
#include "platform/encoding.h"
#include "screens/dic_entries.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<CDicContentsEntry> Contents(const std::string& utf8) {
    const std::string text = Utf8ToSjis(utf8);
    CTextReader reader;
    reader.Assign(text.data(), text.size());
    return ReadDicContents(reader);
}

std::vector<CDicWordEntry> Words(const std::string& utf8) {
    const std::string text = Utf8ToSjis(utf8);
    CTextReader reader;
    reader.Assign(text.data(), text.size());
    return ReadDicWords(reader);
}

}  // namespace

// "#3" sets an anchor tab used by the next entry only. "#9x" gives tab 9, which the spacer takes.
// "#tab 4" and "other line" make no entry, so five remain. FindDicAnchor returns the index of the
// entry with that tab, or -1.
TEST(DicEntries, ContentsTitlesSpacersAndAnchorsForTheNextEntryOnly) {
    const auto e = Contents(
        "/ comment\n#3\n#title 基本 7\n#title 次 none\n#9x\n#space\n#title 終わり\n#tab 4\nother line\n#title x 12abc\n");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].m_Tab, 3);
    EXPECT_EQ(e[0].m_Page, 7);
    EXPECT_EQ(e[0].m_Text, Utf8ToSjis("基本"));
    EXPECT_EQ(e[1].m_Tab, -1);  // the anchor was used by the entry before
    EXPECT_EQ(e[1].m_Page, -1);
    EXPECT_EQ(e[2].m_Kind, CDicContentsEntry::kSpacer);
    EXPECT_EQ(e[2].m_Tab, 9);  // only the character after "#" counts
    EXPECT_EQ(e[3].m_Page, -1);  // no page field
    EXPECT_EQ(e[4].m_Page, -1);  // not a number
    EXPECT_EQ(FindDicAnchor(e, 9), 2);
    EXPECT_EQ(FindDicAnchor(e, 4), -1);
}

// A kana-row line such as "#k" or "#w" tags the next entry, heading or word, with its tab. A word
// is "#content" with a picture page, a key line, a title line and body lines up to "##", each body
// line ending in "/n".
TEST(DicEntries, WordsHeadingsPicturesAndBodies) {
    const auto e = Words(
        "#k\n#content_title か行\n#content 4\nけんしゅう\n研修\n一行目\n二行目\n##\n"
        "#content none\nkey\n言葉\n##\n#zz\n#content -3\nk\nt\nonly\n##\n#w\n#content 2\nk2\nt2\nend\n");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].m_Kind, CDicWordEntry::kHeading);
    EXPECT_EQ(e[0].m_Tab, 1);
    EXPECT_EQ(e[0].m_Title, Utf8ToSjis("か行"));
    EXPECT_EQ(e[1].m_Kind, CDicWordEntry::kWord);
    EXPECT_EQ(e[1].m_Tab, -1);
    EXPECT_EQ(e[1].m_Picture, 4);
    EXPECT_EQ(e[1].m_Key, Utf8ToSjis("けんしゅう"));
    EXPECT_EQ(e[1].m_Title, Utf8ToSjis("研修"));
    EXPECT_EQ(e[1].m_Body, Utf8ToSjis("一行目/n二行目/n"));
    EXPECT_EQ(e[2].m_Picture, -1);
    EXPECT_EQ(e[2].m_Body, "");
    EXPECT_EQ(e[3].m_Picture, -1);  // "#zz" is no kana row, "-3" no page
    EXPECT_EQ(e[3].m_Tab, -1);
    EXPECT_EQ(e[4].m_Tab, 9);
    EXPECT_EQ(e[4].m_Body, "end/n");  // the file ends inside the body
}

// Each line is 201 bytes, and its leading "x" puts the byte limit mid-character. So the body stops
// at kMaxBody or one byte less and holds whole characters only, and the entry after "##" is still
// read normally.
TEST(DicEntries, LongBodyIsCutOnAWholeCharacter) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += "語";  // 200 bytes a line
    std::string text = "#content none\nk\nt\n";
    for (int i = 0; i < 8; ++i) text += "x" + line + "\n";
    text += "##\n#content none\nk\nafter\n##\n";
    const auto e = Words(text);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_LE(e[0].m_Body.size(), CDicWordEntry::kMaxBody);
    EXPECT_GE(e[0].m_Body.size(), CDicWordEntry::kMaxBody - 1);
    EXPECT_EQ(SjisPrefixLength(e[0].m_Body, e[0].m_Body.size()), e[0].m_Body.size());
    EXPECT_EQ(e[1].m_Title, "after");
}

TEST(DicEntries, MissingFilesGiveNoEntries) {
    EXPECT_TRUE(LoadDicContents("cfg\\no_such_file.txt").empty());
    EXPECT_TRUE(LoadDicWords("cfg\\no_such_file.txt").empty());
}

// Only plain non-negative decimals that fit give a page; words, empty text, signs, trailing
// letters and overflow give -1.
TEST(DicEntries, PageNumbers) {
    const struct {
        const char* field;
        int page;
    } cases[] = {{"0", 0}, {"37", 37}, {"none", -1}, {"", -1}, {"-1", -1}, {"3a", -1}, {"9999999999", -1}};
    for (const auto& c : cases) EXPECT_EQ(ParseDicPage(c.field), c.page) << c.field;
}

// Glossary entry numbers are rows of the full word list, headings included: headings at rows 0 and
// 3 leave words at 1, 2 and 4, and each glossary text equals its row's title.
TEST(DicEntries, GlossaryNumbersNameTheWordsOwnRow) {
    CTempFolder folder;
    folder.WriteFile("cfg/dic_word.txt", Utf8ToSjis("#a\n#content_title あ行\n#content none\nk1\n挨拶\n本文\n##\n"
                                                    "#content 3\nk2\n委員\n##\n#k\n#content_title か行\n"
                                                    "#content none\nk3\n研修\n一/n二\n##\n"));
    CGlossary glossary;
    ASSERT_TRUE(glossary.Load());
    const auto words = LoadDicWords("cfg\\dic_word.txt");
    ASSERT_EQ(glossary.GetCount(), 3u);
    const int rows[3] = {1, 2, 4};
    for (std::size_t i = 0; i < glossary.GetCount(); ++i) {
        const CGlossaryEntry& g = glossary.GetEntries()[i];
        EXPECT_EQ(g.entry, rows[i]);
        ASSERT_LT(static_cast<std::size_t>(g.entry), words.size());
        EXPECT_EQ(words[static_cast<std::size_t>(g.entry)].m_Kind, CDicWordEntry::kWord);
        EXPECT_EQ(words[static_cast<std::size_t>(g.entry)].m_Title, g.text);
    }
}
