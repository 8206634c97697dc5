/*
 * Checks how CTextTable splits text into lines and fields: which characters separate and whether
 * runs collapse, set per table after loading; how comment, empty and blank lines are treated and
 * counted; rewinding and raw reads; and loading from a file or from memory. ReadFields fills the
 * vector it is given, whose size fixes how many fields come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/update/update_kit.h"
#include "update/text_table.h"

using trevlin::CTextTable;

namespace {

// A failed load is reported, but the table is returned anyway.
CTextTable Table(const std::string& text) {
    CTextTable table;
    EXPECT_TRUE(table.LoadFromMemory(text.data(), static_cast<std::uint32_t>(text.size())));
    return table;
}

// An empty result means ReadFields found no more lines.
std::vector<std::string> Next(CTextTable& table, int n) {
    std::vector<std::string> fields(static_cast<std::size_t>(n));
    if (!table.ReadFields(fields)) return {};
    return fields;
}

}  // namespace

TEST(UpdateTextTable, FieldsBlanksCommasAndComments) {
    struct Case {
        const char* what;
        std::string line;
        bool spaces, commas, collapseBlanks, collapseCommas;
        std::vector<std::string> fields;
    };
    // By default a comma and the space after it each end a field, so a blank field appears, the
    // double space collapses and the comment is dropped; with spaces not separating, the double
    // space inside the name shrinks to one.
    const Case cases[] = {
        {"defaults", "a, b  c // note", true, true, true, false, {"a", "", "b", "c"}},
        {"a name with spaces", "#AppName,My Game  Two", false, true, true, false, {"#AppName", "My Game Two", "", ""}},
        {"comma runs", "a,,,b", true, true, true, true, {"a", "b", "", ""}},
        {"comma runs kept", "a,,,b", true, true, true, false, {"a", "", "", "b"}},
        {"leading space", " x y", true, true, true, false, {"x", "y", "", ""}},
        {"tabs", "x\t\ty", true, true, true, false, {"x", "y", "", ""}},
        {"more fields than asked", "1,2,3,4,5,6", true, true, true, false, {"1", "2", "3", "4"}},
        {"Shift-JIS", update_kit::Sjis("名前,表示"), true, true, true, false,
         {update_kit::Sjis("名前"), update_kit::Sjis("表示"), "", ""}},
    };
    for (const auto& c : cases) {
        CTextTable table = Table(c.line + "\r\n");
        table.SetSpaceSeparates(c.spaces);
        table.SetCommaSeparates(c.commas);
        table.SetCollapseBlanks(c.collapseBlanks);
        table.SetCollapseCommas(c.collapseCommas);
        EXPECT_EQ(Next(table, 4), c.fields) << c.what;
    }
}

TEST(UpdateTextTable, EmptyAndCommentLinesAreSkippedAndNotCounted) {
    CTextTable table = Table("// head\r\n\r\none\r\n   \r\ntwo // x\r\n// tail\r\n");
    EXPECT_EQ(Next(table, 1), std::vector<std::string>{"one"});
    EXPECT_EQ(Next(table, 1), std::vector<std::string>{""});  // blanks are not empty: a line of no fields
    EXPECT_EQ(Next(table, 1), std::vector<std::string>{"two"});
    EXPECT_TRUE(Next(table, 1).empty());
    EXPECT_TRUE(table.IsEnd());
    // Three lines count: one, the blank line and two; comments and empty lines do not.
    EXPECT_EQ(table.GetLineCount(), 3);
    // Rewind takes a 0-based index of counted lines; 4 is refused.
    EXPECT_TRUE(table.Rewind(2));
    EXPECT_EQ(Next(table, 1), std::vector<std::string>{"two"});
    EXPECT_FALSE(table.Rewind(4));
    EXPECT_TRUE(table.Rewind(0));
    std::string raw;
    // ReadLine gives the raw first line of the text, comment included.
    ASSERT_TRUE(table.ReadLine(raw));
    EXPECT_EQ(raw, "// head");
}

TEST(UpdateTextTable, TheLastLineWithoutALineFeedIsCleanedLikeTheOthers) {
    CTextTable table = Table("a\r\nb  c // comment");
    EXPECT_EQ(Next(table, 3), (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(Next(table, 3), (std::vector<std::string>{"b", "c", ""}));
    EXPECT_TRUE(Next(table, 3).empty());
    // A last line holding only a comment is not counted.
    CTextTable comment = Table("a\n//only");
    EXPECT_EQ(Next(comment, 1), std::vector<std::string>{"a"});
    EXPECT_TRUE(Next(comment, 1).empty());
    EXPECT_EQ(comment.GetLineCount(), 1);
}

TEST(UpdateTextTable, LoadReadsTheWholeFile) {
    update_kit::CUpdateFolder folder;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "key" + std::to_string(i) + ",value\r\n";
    folder.WriteFile("cfg/init.ini", text);
    CTextTable table;
    // A relative engine path with a backslash is read against the current folder, which is the
    // test folder.
    ASSERT_TRUE(table.Load("cfg\\init.ini"));
    int lines = 0;
    std::vector<std::string> fields(2);
    while (table.ReadFields(fields)) ++lines;
    EXPECT_EQ(lines, 5000);
    // The failing read leaves every field empty.
    EXPECT_EQ(fields, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(table.Load("missing.ini"));
    // A failed load leaves the table at its end.
    EXPECT_TRUE(table.IsEnd());
    folder.WriteFile("empty.ini", "");
    ASSERT_TRUE(table.Load("empty.ini"));
    EXPECT_FALSE(table.ReadFields(fields));
    // A length one short of wrapping round with the appended line feed is refused.
    EXPECT_FALSE(table.LoadFromMemory(text.data(), 0xFFFFFFFF));
    EXPECT_TRUE(table.IsEnd());
}
