/*
 * Tests CSetupManager against the setup-information file it opens on construction. A first run
 * creates the file empty inside a hidden folder. The tests also cover which record a lookup picks,
 * how AddProduct and RemoveProduct rewrite records in place, the distrust of counts and
 * unterminated fields, and exclusive locking. Files are built from update_kit's File(count,
 * records, tail) and Record helpers: a 4-byte count followed by fixed-size records. Managers sit
 * inside braces so that the file is released before it is read or opened again.
 */
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_attributes.h"
#include "platform/files.h"
#include "tests/update/update_kit.h"
#include "update/setup_manager.h"

using namespace update_kit;
using trevlin::CSetupEntry;
using trevlin::CSetupManager;

namespace {

const std::string kAppend = Sjis("Quorvan（アペンドディスク）");
const std::string kAnime = Sjis("Quorvan（アニメ追加版）");

}  // namespace

TEST(SetupInformation, FirstRunCreatesTheHiddenFolderAndAnEmptyFile) {
    CUpdateFolder folder;
    {
        CSetupManager manager;
        EXPECT_TRUE(manager.IsSetupInformationOpen());
        CSetupEntry entry;
        EXPECT_FALSE(manager.FindProduct(kAppend, entry));
        EXPECT_EQ(manager.GetSetupInformationPath(), folder.Engine(CUpdateFolder::kInformation));
    }
    ASSERT_TRUE(folder.Exists(CUpdateFolder::kInformation));
    EXPECT_EQ(folder.ReadFile(CUpdateFolder::kInformation), "");
    // Both the folder and the file must carry the hidden attribute.
    for (const char* path : {"xdg/Mottel/SetupInformation", CUpdateFolder::kInformation})
        EXPECT_TRUE(GetFileAttributesA(folder.Engine(path).c_str()) & FILE_ATTRIBUTE_HIDDEN) << path;
}

TEST(SetupInformation, FindTakesTheFirstInstalledRecordOfExactlyThatName) {
    CUpdateFolder folder;
    folder.WriteFile("a/Quorvan.exe", "a");
    folder.WriteFile("b/Quorvan.exe", "b");
    const std::string a = folder.Engine("a"), b = folder.Engine("b");
    folder.WriteFile(CUpdateFolder::kInformation,
                     File(5, {Record(kAnime, a, a + "\\Quorvan.exe", "", 7),
                              Record(kAppend + "x", b, b + "\\Quorvan.exe"),            // longer name
                              Record(kAppend, a, a + "\\missing.exe"),                  // program removed
                              Record(kAppend, b, b + "\\Quorvan.exe", b + "\\sub.exe"),  // the first installed
                              Record(kAppend, a, a + "\\Quorvan.exe")}));
    CSetupManager manager;
    CSetupEntry entry;
    // Three records carry exactly kAppend. The first one's program is missing, so the one in b
    // wins, and kAppend + "x" is no match.
    ASSERT_TRUE(manager.FindProduct(kAppend, entry));
    EXPECT_EQ(entry.m_InstallDirectory, b);
    EXPECT_EQ(entry.m_SubProgramPath, b + "\\sub.exe");
    EXPECT_FALSE(entry.m_Flag);
    ASSERT_TRUE(manager.FindProduct(kAnime, entry));
    EXPECT_EQ(entry.m_InstallDirectory, a);
    EXPECT_TRUE(entry.m_Flag);  // any value but 0
    // A prefix of an installed name does not match.
    EXPECT_FALSE(manager.IsProductInstalled(Sjis("Quorvan")));
}

TEST(SetupInformation, DuplicatesAddReplacesAllRemoveDeletesTheFirstAndTheFileReadsBackExactly) {
    CUpdateFolder folder;
    folder.WriteFile("p.exe", "p");
    const std::string p = folder.Engine("p.exe");
    const std::string original =
        File(3, {Record("dup", "one", p, "", 1), Record("other", "two", p), Record("dup", "three", p, "s")});
    folder.WriteFile(CUpdateFolder::kInformation, original);
    {
        CSetupManager manager;
        CSetupEntry entry;
        ASSERT_TRUE(manager.FindProduct("dup", entry));
        EXPECT_EQ(entry.m_InstallDirectory, "one");

        CSetupEntry replacement{"dup", "new", p, "sub", true};
        // Every record named dup is overwritten in place, so both become "new" and the count stays
        // 3.
        ASSERT_TRUE(manager.AddProduct(replacement));
    }
    EXPECT_EQ(folder.ReadFile(CUpdateFolder::kInformation),
              File(3, {Record("dup", "new", p, "sub", 1), Record("other", "two", p), Record("dup", "new", p, "sub", 1)}));
    {
        CSetupManager manager;
        ASSERT_TRUE(manager.AddProduct(CSetupEntry{"added", "four", p, "", false}));
        // After the add there are four records: dup, other, dup, added. Removing the first dup
        // shifts the rest up and sets the count to 3.
        ASSERT_TRUE(manager.RemoveProduct("dup"));
    }
    const std::string removed =
        File(3, {Record("other", "two", p), Record("dup", "new", p, "sub", 1), Record("added", "four", p)});
    // The file is never shortened: the old last record stays behind the count.
    EXPECT_EQ(folder.ReadFile(CUpdateFolder::kInformation), removed + Record("added", "four", p));
    CSetupManager manager;
    CSetupEntry entry;
    ASSERT_TRUE(manager.FindProduct("dup", entry));
    EXPECT_EQ(entry.m_SubProgramPath, "sub");
    // Removing an absent name still reports success.
    ASSERT_TRUE(manager.RemoveProduct("no such product"));
    ASSERT_TRUE(manager.RemoveProduct("added"));
    EXPECT_FALSE(manager.FindProduct("added", entry));
    ASSERT_TRUE(manager.FindProduct("other", entry));
}

TEST(SetupInformation, CountsAndFieldsAreNotTrusted) {
    CUpdateFolder folder;
    folder.WriteFile("p.exe", "p");
    const std::string p = folder.Engine("p.exe");
    std::string longName(300, 'N');
    std::string unterminated = Record(longName, "dir", p);  // the name fills its field without a NUL
    struct Case {
        const char* what;
        std::string bytes;
        bool found;
    };
    // Only records actually present are read. The half record is 600 of 1044 bytes and does not
    // count, two bytes are no count at all, and a count of zero hides the record after it.
    const Case cases[] = {
        {"count far beyond the records", File(0xFFFFFFFF, {Record("q", "dir", p)}), true},
        {"half a record after the counted one", File(2, {Record("x", "dir", p)}, Record("q", "dir", p).substr(0, 600)),
         false},
        {"count cut short", std::string("\x01\x00", 2), false},
        {"count of zero over a stale record", File(0, {Record("q", "dir", p)}), false},
    };
    for (const auto& c : cases) {
        folder.WriteFile(CUpdateFolder::kInformation, c.bytes);
        CSetupManager manager;
        CSetupEntry entry;
        EXPECT_EQ(manager.FindProduct("q", entry), c.found) << c.what;
    }
    folder.WriteFile(CUpdateFolder::kInformation, File(1, {unterminated}));
    CSetupManager manager;
    CSetupEntry entry;
    // The 300-character name was written with only 260 bytes of room, so it reads back as 260 N's.
    ASSERT_TRUE(manager.FindProduct(std::string(260, 'N'), entry));
    EXPECT_EQ(entry.m_InstallDirectory, "dir");
    // A new entry must fit its fields; one read from the file is cut to fit when written back.
    EXPECT_FALSE(manager.AddProduct(CSetupEntry{std::string(260, 'x'), "d", p, "", false}));
    EXPECT_TRUE(manager.AddProduct(CSetupEntry{std::string(259, 'x'), "d", p, "", false}));
    // After the write, the old record answers only to 259 N's.
    ASSERT_TRUE(manager.FindProduct(std::string(259, 'N'), entry));
    EXPECT_EQ(entry.m_InstallDirectory, "dir");
}

TEST(SetupInformation, TheFileIsHeldExclusively) {
    CUpdateFolder folder;
    folder.WriteFile("p.exe", "p");
    folder.WriteFile(CUpdateFolder::kInformation, File(1, {Record("q", "dir", folder.Engine("p.exe"))}));
    {
        CSetupManager first;
        CSetupManager second;
        EXPECT_TRUE(first.IsSetupInformationOpen());
        // The second manager cannot open the file while the first holds it, so its find and add
        // fail.
        EXPECT_FALSE(second.IsSetupInformationOpen());
        CSetupEntry entry;
        EXPECT_TRUE(first.FindProduct("q", entry));
        EXPECT_FALSE(second.FindProduct("q", entry));
        EXPECT_FALSE(second.AddProduct(CSetupEntry{"r", "d", "p", "", false}));
    }
    // Another process holding the file shuts the tool out just the same.
    int fd = open((folder.GetPath() + "/" + CUpdateFolder::kInformation).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // flock locks from separate open descriptors conflict even within one process, so the lock
    // taken here shuts the manager out.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    {
        CSetupManager manager;
        EXPECT_FALSE(manager.IsSetupInformationOpen());
    }
    // Closing the descriptor releases the lock, and a new manager opens the file.
    close(fd);
    CSetupManager manager;
    EXPECT_TRUE(manager.IsSetupInformationOpen());
}
