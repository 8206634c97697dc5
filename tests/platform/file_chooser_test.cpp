// The file chooser's filter text and default extension, and the headless
// chooser's script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/file_chooser.h"
#include "platform/headless/headless_file_chooser.h"

using namespace std::string_literals;

// The filter text is name, NUL, pattern list, NUL pairs that end at a double NUL. Patterns split
// on semicolons, with spaces trimmed and empty entries dropped.
TEST(FileChooser, FilterTextsSplitIntoNamesAndPatterns) {
    const std::string pictures = Utf8ToSjis("画像");
    struct SCase {
        std::string filter;
        std::vector<SFileFilter> expected;
    } cases[] = {
        {"Text\0*.txt\0All\0*.*\0\0"s, {{"Text", {"*.txt"}}, {"All", {"*.*"}}}},
        {pictures + "\0*.bmp; *.png ;;\0\0"s, {{pictures, {"*.bmp", "*.png"}}}},
        {"Text\0*.txt"s, {{"Text", {"*.txt"}}}},  // no closing NULs: the text's end closes it
        {"Text\0*.txt\0\0All\0*.*\0\0"s, {{"Text", {"*.txt"}}}},  // the empty name ends the list
        {"Orphan\0"s, {}},                                       // a name without patterns
        {"Blank\0 ; \0All\0*.*\0\0"s, {}},
        {""s, {}},
    };
    for (const SCase& c : cases) {
        std::vector<SFileFilter> got = ParseFileFilter(c.filter);
        // ASSERT stops this case before the loop could index past the shorter vector.
        ASSERT_EQ(got.size(), c.expected.size()) << c.filter;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.expected[i].name);
            EXPECT_EQ(got[i].patterns, c.expected[i].patterns);
        }
    }
}

TEST(FileChooser, TheDefaultExtensionGoesOnANameWithoutOne) {
    // The name part of a path may contain this byte pair without it being taken as a separator.
    const std::string table = Utf8ToSjis("表");  // its second byte is a backslash
    struct SCase {
        std::string path, extension, expected;
    } cases[] = {
        {"Z:\\save\\report", "txt", "Z:\\save\\report.txt"},
        {"Z:\\save.d\\report", "txt", "Z:\\save.d\\report.txt"},
        {"Z:\\save\\report.dat", "txt", "Z:\\save\\report.dat"},
        {"Z:\\save\\report", "", "Z:\\save\\report"},
        {"Z:\\save\\", "txt", "Z:\\save\\"},
        {"Z:\\" + table, "txt", "Z:\\" + table + ".txt"},
        {"Z:\\a.b\\" + table, "txt", "Z:\\a.b\\" + table + ".txt"},
    };
    // For example, report with txt becomes report.txt, but report.dat stays as it is.
    for (const SCase& c : cases) EXPECT_EQ(AppendDefaultExtension(c.path, c.extension), c.expected) << c.path;
}

TEST(FileChooser, HeadlessAnswersAsScriptedAndRecordsEachRequest) {
    CHeadlessFileChooser& headless = GetHeadlessFileChooser();
    headless.Clear();
    // Three answers are queued and each call takes one: two paths, then a cancel.
    headless.Script(std::string("Z:\\tmp\\notes"));
    headless.Script(std::string("Z:\\tmp\\notes"));
    headless.Script(std::nullopt);
    SFileChooserRequest save;
    save.save = true;
    save.defaultExtension = "txt";
    save.filter = "Text\0*.txt\0\0"s;
    std::string path;
    // Only a save request gets the default extension, so notes becomes notes.txt.
    ASSERT_TRUE(ChooseFile(nullptr, save, path));
    EXPECT_EQ(path, "Z:\\tmp\\notes.txt");
    SFileChooserRequest open = save;
    open.save = false;  // an opened file is taken as chosen
    ASSERT_TRUE(ChooseFile(nullptr, open, path));
    EXPECT_EQ(path, "Z:\\tmp\\notes");
    path = "kept";
    EXPECT_FALSE(ChooseFile(nullptr, open, path));
    // The scripted cancel and the empty script both return false and leave the path as it was.
    EXPECT_FALSE(ChooseFile(nullptr, open, path));  // nothing scripted: cancelled
    EXPECT_EQ(path, "kept");
    std::vector<SFileChooserRequest> requests = headless.GetRequests();
    // Every call is recorded, including the two that cancelled.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filter, save.filter);
    EXPECT_FALSE(requests[3].save);
    // Clearing leaves no script or record behind for later tests that share this chooser.
    headless.Clear();
}
