/*
 * Tests the view table, which loads id and file-name rows from the cg, bast, play and sound
 * definition files, in that order, into one list of entries. MarkViewed then sets the global
 * variable of every row whose name matches exactly and follows each row's linked name to further
 * rows. Tests either write definition files into a temporary folder and call Load, or append rows
 * directly, and then check the entries or the globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/global_variables.h"
#include "game/view_table.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/text_writer.h"

namespace {

// The table is declared after the globals it is built on, so member construction order gives it
// live globals.
class ViewTableTest : public testing::Test {
protected:
    void Write(const std::string& relative, const std::string& utf8) {
        // BuildDefinitionText turns the UTF-8 text into the file's bytes before it is written out.
        Bytes text = BuildDefinitionText(utf8);
        m_Folder.WriteFile(relative, std::string(text.begin(), text.end()));
    }

    CTempFolder m_Folder;
    CGlobalVariables m_Globals;
    CViewTable m_Table{m_Globals};
};

}  // namespace

TEST_F(ViewTableTest, ReadsTheFourKindsOfFileInOrder) {
    // The "#p" and "##" lines give no rows. An id may be followed by a comma, a space or a tab,
    // and text after " / " is dropped.
    Write("cfg/cgview1.txt", "#p,page one\n## end\n10,cg\\ev01.bmp\n11 cg\\ev02.bmp / a comment\n");
    Write("cfg/cgview3.txt", "12\tcg\\ev03.bmp\n");  // the files between are missing
    Write("cfg/bastview2.txt", "##,x\n20,sc\\a.bmp,sc\\b.bmp\n");
    // In a play file the id is the second column, each named file becomes its own row under that
    // id, and "/" entries are skipped, so id 30 yields three rows.
    Write("cfg/playview1.txt",
          "#p,30,scr\\day_001.scr,cg\\x.bmp,/,scr\\y.scr\n"
          "1,31,scr\\day_002.scr,/,cg\\z.bmp\n");
    Write("cfg/sound.txt", "40,bgm\\bgm01.ogg\n");
    m_Table.Load();

    struct Expect {
        int id;
        const char* name;
        const char* linked;
    };
    const Expect expected[] = {
        {10, "cg\\ev01.bmp", ""}, {11, "cg\\ev02.bmp", ""},  {12, "cg\\ev03.bmp", ""},
        {20, "sc\\a.bmp", "sc\\b.bmp"}, {30, "scr\\day_001.scr", ""}, {30, "cg\\x.bmp", ""},
        {30, "scr\\y.scr", ""},   {31, "scr\\day_002.scr", ""}, {31, "cg\\z.bmp", ""}, {40, "bgm\\bgm01.ogg", ""},
    };
    ASSERT_EQ(m_Table.GetCount(), std::size(expected));
    auto it = m_Table.GetEntries().begin();
    for (const Expect& e : expected) {
        EXPECT_EQ(it->id, e.id) << e.name;
        EXPECT_EQ(it->name, e.name);
        EXPECT_EQ(it->linked, e.linked) << e.name;
        ++it;
    }
}

TEST_F(ViewTableTest, MarkingSetsEveryMatchingIdAndFollowsLinks) {
    m_Table.Append(5, "sc\\f01.bmp", "sc\\f02.bmp");
    m_Table.Append(6, "sc\\f02.bmp", "sc\\f03.bmp");
    m_Table.Append(7, "sc\\f03.bmp", "");
    m_Table.Append(8, "cg\\ev.bmp", "");
    m_Table.Append(9, "cg\\ev.bmp", "");
    m_Table.Append(10, "cg\\other.bmp", "");

    // The match is case-sensitive, so the upper-case name marks nothing.
    m_Table.MarkViewed("cg\\EV.bmp");  // case counts
    EXPECT_EQ(m_Globals.Get(8), 0);

    m_Table.MarkViewed("cg\\ev.bmp");
    EXPECT_EQ(m_Globals.Get(8), 1);
    EXPECT_EQ(m_Globals.Get(9), 1);
    EXPECT_EQ(m_Globals.Get(10), 0);

    // f01 links to f02, whose row links to f03, so variables 5, 6 and 7 are all set.
    m_Table.MarkViewed("sc\\f01.bmp");
    for (int id : {5, 6, 7}) EXPECT_EQ(m_Globals.Get(id), 1) << id;

    // Unknown or empty names mark nothing and must not fail.
    m_Table.MarkViewed("unknown");
    m_Table.MarkViewed("");
}

TEST_F(ViewTableTest, LinkedNamesThatLoopEndAndOutOfRangeIdsAreIgnored) {
    m_Table.Append(1, "a", "b");
    m_Table.Append(2, "b", "a");
    // Rows with ids -4 and 6000 share the names but set nothing, and the link loop from a to b and
    // back ends.
    m_Table.Append(-4, "a", "");
    m_Table.Append(6000, "b", "");
    m_Table.MarkViewed("a");
    EXPECT_EQ(m_Globals.Get(1), 1);
    EXPECT_EQ(m_Globals.Get(2), 1);
}

TEST_F(ViewTableTest, RowsWhoseIdIsNoVariableAreDropped) {
    // Ids that do not parse, or name no global variable, would mark variable 0
    // or one outside the table: such rows are left out.
    Write("cfg/cgview1.txt", "x1,cg\\a.bmp\n-1,cg\\b.bmp\n6000,cg\\c.bmp\n99999999999,cg\\d.bmp\n5999,cg\\e.bmp\n");
    Write("cfg/bastview1.txt", "##x,sc\\a.bmp,sc\\b.bmp\n7,sc\\c.bmp,sc\\c.bmp\n");
    Write("cfg/playview1.txt", "1,abc,scr\\a.scr,scr\\b.scr\n1,0,scr\\c.scr\n");
    Write("cfg/sound.txt", "##,bgm\\bgm01.ogg\n");
    m_Table.Load();
    std::vector<std::pair<int, std::string>> entries;
    for (const ViewEntry& e : m_Table.GetEntries()) entries.emplace_back(e.id, e.name);
    const std::vector<std::pair<int, std::string>> expected = {
        {5999, "cg\\e.bmp"}, {7, "sc\\c.bmp"}, {0, "scr\\c.scr"}};
    EXPECT_EQ(entries, expected);
    // A self-link ends.
    m_Table.MarkViewed("sc\\c.bmp");
    EXPECT_EQ(m_Globals.Get(7), 1);
}
