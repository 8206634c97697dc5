/*
 * Tests CTextReader, which splits text into lines of fields separated by blanks or commas, and
 * CGlossary, which builds grouped entries from cfg/dic_word.txt through that reader. The scan
 * calls return false while they hand out a line and true once the text is used up, and at that
 * point they leave the fields empty. Text comes either from a memory buffer given to Assign or
 * from a file opened with Load through the file front, with the game's backslash paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/glossary.h"
#include "engine/text_reader.h"
#include "platform/encoding.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/text_writer.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Every line the reader hands out with count fields, until it reports the end.
Lines ScanAll(const std::string& text, std::size_t count) {
    // The reader only points at the string's bytes, which stay alive for the whole scan.
    CTextReader reader;
    reader.Assign(text.data(), text.size());
    Lines lines;
    std::vector<std::string> fields(count);
    std::vector<std::string*> pointers;
    for (auto& f : fields) pointers.push_back(&f);
    // The guard ends a reader that never reports the end after 100 lines, so the test fails rather
    // than hangs.
    for (int guard = 0; guard < 100 && !reader.ScanFields(count, pointers.data()); ++guard) lines.push_back(fields);
    for (const auto& f : fields) EXPECT_EQ(f, "") << "fields are empty at the end";
    return lines;
}

}  // namespace

TEST(TextReader, LexicalRules) {
    struct Case {
        const char* title;
        std::string text;
        std::size_t count;
        Lines lines;
    };
    // A comment marker ends the line only when it comes right after a separator; after a blank it
    // is read as field text, as the two "//" cases show.
    const Case cases[] = {
        {"separators in a row count as one", "a, b,,c\r\n", 3, {{"a", "b", "c"}}},
        {"comment lines, after separators too", "/x\r\n  \t/y, z\r\nq\r\n", 1, {{"q"}}},
        {"// straight after a separator ends the line", "a,//note\r\nb\r\n", 2, {{"a", ""}, {"b", ""}}},
        {"// after a blank is a field", "a, //note\r\n", 2, {{"a", "//note"}}},
        {"no final line break", "a b\r\nc d", 2, {{"a", "b"}, {"c", "d"}}},
        {"fewer fields than asked", "a\nb c\n", 2, {{"a", ""}, {"b", "c"}}},
        {"extra fields are dropped", "a b c\nd\n", 2, {{"a", "b"}, {"d", ""}}},
        {"extra fields then a line break", "a b \nd\n", 1, {{"a"}, {"d"}}},
        {"CR inside a field is dropped", "a\rb c\r\n", 2, {{"ab", "c"}}},
        {"empty lines are skipped", "\r\n\r\n\n#p 1\n\n", 2, {{"#p", "1"}}},
        {"empty file", "", 1, {}},
        {"only separators", " ,\t\r\n", 1, {}},
        {"Shift-JIS passes through", Utf8ToSjis("#set 表示,ソ\n"), 3, {{"#set", Utf8ToSjis("表示"), Utf8ToSjis("ソ")}}},
        {"embedded NUL ends a field's text", std::string("ab\0cd ef\n", 9), 2, {{"ab", "ef"}}},
        {"NUL bytes are walked over", std::string("\0\0\n x\n", 6), 1, {{""}, {"x"}}},
        {"eight fields", "1 2 3 4 5 6 7 8 9\n", 8, {{"1", "2", "3", "4", "5", "6", "7", "8"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ScanAll(c.text, c.count), c.lines) << c.title;
}

TEST(TextReader, CountsLinesAndSkipsFromTheStart) {
    std::string text = "one\n/comment\ntwo 2\nthree\n";
    CTextReader reader;
    reader.Assign(text.data(), text.size());
    std::string a, b;
    // After "one" the count reads 2, and after "two 2" (the comment line is skipped) it reads 4:
    // it names the line after the one just returned.
    EXPECT_FALSE(reader.Scan2(a, b));
    EXPECT_EQ(reader.GetLineNumber(), 2);
    EXPECT_FALSE(reader.Scan2(a, b));
    EXPECT_EQ(a, "two");
    EXPECT_EQ(b, "2");
    EXPECT_EQ(reader.GetLineNumber(), 4);
    // Starting again from the top, 3 skips n-1 = 2 significant lines, "one" and "two 2", so the
    // next scan returns "three".
    reader.SkipLines(3);  // two significant lines skipped
    EXPECT_FALSE(reader.Scan1(a));
    EXPECT_EQ(a, "three");
    // Counts of 1 or less skip nothing, so each scan starts over at "one".
    for (int n : {-1, 0, 1}) {
        reader.SkipLines(n);
        EXPECT_FALSE(reader.Scan1(a));
        EXPECT_EQ(a, "one") << n;
    }
    // After "one", two more scans give "two" and "three", and the third reports the end.
    EXPECT_TRUE(reader.Scan1(a) || reader.Scan1(a) || reader.Scan1(a));
}

TEST(TextReader, LoadsThroughTheFileFront) {
    CTempFolder folder;
    Bytes text = BuildDefinitionText("#p,1\n表 2\n");
    folder.WriteFile("cfg/a.txt", std::string(text.begin(), text.end()));
    CTextReader reader;
    std::string a, b;
    // A failed Load leaves nothing to scan, so the next scan reports the end.
    EXPECT_FALSE(reader.Load("cfg\\missing.txt"));
    EXPECT_TRUE(reader.Scan2(a, b));
    // The upper-case path still reaches the lower-case file written above.
    ASSERT_TRUE(reader.Load("CFG\\A.TXT"));
    EXPECT_EQ(reader.GetSize(), text.size());
    EXPECT_FALSE(reader.Scan2(a, b));
    EXPECT_EQ(a, "#p");
    EXPECT_FALSE(reader.Scan2(a, b));
    // The file holds Shift-JIS text, and the reader hands it over unchanged.
    EXPECT_EQ(a, Utf8ToSjis("表"));
    EXPECT_TRUE(reader.Scan2(a, b));
    reader.Free();
    // After Free the reader is empty again.
    EXPECT_TRUE(reader.Scan1(a));
}

TEST(Glossary, GroupsAndEntries) {
    CTempFolder folder;
    std::string longText;
    for (int i = 0; i < 70; ++i) longText += "語";  // 140 bytes
    // As the expectations show, each "#content" line starts a new group, the line right after it
    // is skipped, and each later line adds an entry holding only its first field.
    folder.WriteFile("cfg/dic_word.txt", std::string() +
                     "#content, x\n" + "line a\n" + "before\n" +
                     "#content_title one\n" + "#content\n" + "skipped\n" + "first text, more\n" +
                     "#other\n" + "#content_title\n" + "#content\n" + "x\n" + Utf8ToSjis(longText) + "\n");
    CGlossary glossary;
    ASSERT_TRUE(glossary.Load());
    ASSERT_EQ(glossary.GetCount(), 3u);
    EXPECT_EQ(glossary.GetEntries()[0].text, "before");
    EXPECT_EQ(glossary.GetEntries()[0].group, 0);
    EXPECT_EQ(glossary.GetEntries()[1].text, "first");
    EXPECT_EQ(glossary.GetEntries()[1].group, 1);
    // 63 two-byte characters are 126 bytes; a 64th would end at byte 128, past the 127 limit.
    EXPECT_EQ(glossary.GetEntries()[2].text.size(), 126u);  // cut at 127 bytes on a character boundary
    EXPECT_EQ(glossary.GetEntries()[2].group, 2);
    std::remove((folder.GetPath() + "/cfg/dic_word.txt").c_str());
    // Once the file is gone, Load fails and also drops the entries loaded before.
    EXPECT_FALSE(glossary.Load());
    EXPECT_EQ(glossary.GetCount(), 0u);
}
