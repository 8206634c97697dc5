/*
 * Tests the file front CFile. A requested name resolves to a plain file, then to a compressed
 * name.dat beside it, then to a member of the nearest archive named after a folder, and then to a
 * CD-ROM copy when nothing local exists. FileFront resets the headless drive layer and CFile's
 * drive scan before and after each test and turns the CD fallback on, because that state outlives
 * a single load. Other cases cover hostile archive directories, save files replaced on close,
 * CMemoryFile bounds, kept archive directories and the listener told about names found nowhere.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/comp_file.h"
#include "engine/file.h"
#include "platform/drives.h"
#include "platform/encoding.h"
#include "platform/headless/headless_drives.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/archive_writer.h"

namespace {

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

void PutFile(CTempFolder& folder, const std::string& relative, const Bytes& bytes) {
    folder.WriteFile(relative, AsString(bytes));
}
void PutFile(CTempFolder& folder, const std::string& relative, const std::string& text) {
    folder.WriteFile(relative, text);
}

// Builds an archive whose members hold the given texts. Names are stored exactly as passed, so a
// test can use slashes or Shift-JIS.
Bytes Archive(std::initializer_list<std::pair<std::string, std::string>> members) {
    CArchiveWriter writer;
    for (const auto& [name, text] : members) writer.AddMember(name, ToBytes(text));
    return writer.Build();
}

// Loads name through the file front; the contents, or "<fail>".
std::string LoadText(const std::string& name) {
    CFile file;
    if (!file.Load(name)) return "<fail>";
    // The whole size is read in one call. A short read fails the test through EXPECT, but the text
    // is still returned, with zeros in the unread part.
    std::string text(static_cast<std::size_t>(file.GetSize()), '\0');
    EXPECT_EQ(file.Read(text.data(), 1, text.size()), text.size());
    return text;
}

class FileFront : public testing::Test {
protected:
    // Resetting before each test as well as after matters because drive scripts and the remembered
    // CD-ROM letter are static and would otherwise carry over between tests.
    void SetUp() override {
        m_Drives = GetHeadlessDrives();
        ASSERT_NE(m_Drives, nullptr);
        m_Drives->Reset();
        CFile::ResetDriveScan();
        CFile::SetCDFallbackEnabled(true);
    }
    void TearDown() override {
        m_Drives->Reset();
        CFile::ResetDriveScan();
    }
    void Put(const std::string& relative, const Bytes& bytes) { m_Folder.WriteFile(relative, AsString(bytes)); }
    void Put(const std::string& relative, const std::string& text) { m_Folder.WriteFile(relative, text); }

    // Loads in each test resolve against this folder.
    CTempFolder m_Folder;
    CHeadlessDrives* m_Drives = nullptr;
};

}  // namespace

// The order tested is: a plain file beats name.dat, which beats the folder's archive, and an
// archive further up serves a deeper path. Only the nearest archive is asked, so a miss there
// fails even if a higher archive holds the member. Matching ignores case and slash direction,
// works on Shift-JIS names, and refuses folders and empty names.
TEST_F(FileFront, SelectsPlainThenCompressedThenNearestArchive) {
    struct Case {
        const char* title;
        std::function<void(CTempFolder&)> setUp;
        std::string request, expected;
    };
    const Case cases[] = {
        {"plain wins", [](CTempFolder& t) {
             PutFile(t, "bg/a.bmp", "plain");
             PutFile(t, "bg/a.bmp.dat", BuildCompressedFile(ToBytes("once")));
             PutFile(t, "bg.dat", Archive({{"a.bmp", "member"}}));
         }, "bg\\a.bmp", "plain"},
        {"a.bmp.dat beats bg.dat", [](CTempFolder& t) {
             PutFile(t, "bg/a.bmp.dat", BuildCompressedFile(ToBytes("once")));
             PutFile(t, "bg.dat", Archive({{"a.bmp", "member"}}));
         }, "bg\\a.bmp", "once"},
        {"folder archive", [](CTempFolder& t) { PutFile(t, "bg.dat", Archive({{"a.bmp", "member"}})); }, "bg\\a.bmp", "member"},
        {"archive further up", [](CTempFolder& t) { PutFile(t, "data.dat", Archive({{"bg\\a.bmp", "deep"}})); },
         "data\\bg\\a.bmp", "deep"},
        {"stored with slashes, asked in capitals", [](CTempFolder& t) { PutFile(t, "bg.dat", Archive({{"sub/a.bmp", "slash"}})); },
         "BG\\SUB\\A.BMP", "slash"},
        {"nearest archive without the member fails", [](CTempFolder& t) {
             PutFile(t, "data/bg.dat", Archive({{"b.bmp", "other"}}));
             PutFile(t, "data.dat", Archive({{"bg\\a.bmp", "deep"}}));
         }, "data\\bg\\a.bmp", "<fail>"},
        {"parent folder named like an archive", [](CTempFolder& t) {
             PutFile(t, "x.dat/bg.dat", Archive({{"a.bmp", "inner"}}));
         }, "x.dat\\bg\\a.bmp", "inner"},
        {"mixed case on disk", [](CTempFolder& t) { PutFile(t, "Bg/A.Bmp", "cased"); }, "bg\\a.bmp", "cased"},
        {"archive in capitals on disk", [](CTempFolder& t) { PutFile(t, "BG.DAT", Archive({{"a.bmp", "caps"}})); },
         "bg\\a.bmp", "caps"},
        {"Shift-JIS names on disk", [](CTempFolder& t) { PutFile(t, "背景/絵.bmp", "kanji"); }, Utf8ToSjis("背景\\絵.BMP"),
         "kanji"},
        {"Shift-JIS member", [](CTempFolder& t) { PutFile(t, "背景.dat", Archive({{Utf8ToSjis("絵.bmp"), "kanji member"}})); },
         Utf8ToSjis("背景\\絵.BMP"), "kanji member"},
        {"a folder is not a file", [](CTempFolder& t) { PutFile(t, "bg/a.bmp/x", "x"); }, "bg\\a.bmp", "<fail>"},
        {"nothing there", [](CTempFolder&) {}, "bg\\a.bmp", "<fail>"},
        {"empty name", [](CTempFolder& t) { PutFile(t, "a", "a"); }, "", "<fail>"},
        {"compressed file under 4 bytes", [](CTempFolder& t) { PutFile(t, "a.txt.dat", "abc"); }, "a.txt", "<fail>"},
        {"stream shorter than its size is zero-filled", [](CTempFolder& t) {
             // The first four bytes give a size of 9, little-endian. The stream after them yields
             // only three bytes, so six zeros complete the text.
             Bytes once = {9, 0, 0, 0, 0x07, 'a', 'b', 'c'};
             PutFile(t, "z.txt.dat", once);
         }, "z.txt", std::string("abc\0\0\0\0\0\0", 9)},
    };
    for (const auto& c : cases) {
        CTempFolder folder;  // a fresh data folder per case
        c.setUp(folder);
        EXPECT_EQ(LoadText(c.request), c.expected) << c.title;
    }
}

// bg.dat exists but lacks a.bmp. The zero counts show that the lookup fails there without asking
// the drives, even though the scripted CD-ROM holds the file.
TEST_F(FileFront, AnArchiveWithoutTheMemberNeverProbesTheDrives) {
    m_Drives->ScriptDrive('E', DRIVE_CDROM, m_Folder.GetPath() + "/cd");
    Put("cd/data/kep_game/bg/a.bmp", "on disc");
    Put("bg.dat", Archive({{"b.bmp", "b"}}));
    EXPECT_EQ(LoadText("bg\\a.bmp"), "<fail>");
    EXPECT_EQ(m_Drives->GetTypeQueries(), 0);
    EXPECT_EQ(m_Drives->GetRootLookups(), 0);
}

// Drive letters are scanned once from A to Z (26 type queries), and the first CD-ROM holding the
// file under data/kep_game wins. The letter that last served a file is then tried first. G is a
// fixed drive, so it is never used even though it points at F's folder.
TEST_F(FileFront, MissingFilesComeFromTheCdRom) {
    Put("d/data/kep_game/x.txt", "from D");
    Put("f/data/kep_game/x.txt", "from F");
    Put("f/data/kep_game/y.txt", "y from F");
    Put("f/data/kep_game/bg.dat", Archive({{"a.bmp", "member on F"}}));
    Put("g/other/z.txt", "no data folder");
    m_Drives->ScriptDrive('D', DRIVE_CDROM, m_Folder.GetPath() + "/d");
    m_Drives->ScriptDrive('F', DRIVE_CDROM, m_Folder.GetPath() + "/f");
    m_Drives->ScriptDrive('G', DRIVE_FIXED, m_Folder.GetPath() + "/f");  // not a CD-ROM: never used

    EXPECT_EQ(LoadText("x.txt"), "from D");  // letters in order
    EXPECT_EQ(m_Drives->GetTypeQueries(), 26);  // one scan of A to Z
    EXPECT_EQ(LoadText("y.txt"), "y from F");  // F is remembered now...
    EXPECT_EQ(LoadText("x.txt"), "from F");    // ...and asked first
    // Archives on the CD-ROM are searched the same way as local ones.
    EXPECT_EQ(LoadText("bg\\a.bmp"), "member on F");
    EXPECT_EQ(m_Drives->GetTypeQueries(), 26);  // scanned once
    EXPECT_EQ(LoadText("none.txt"), "<fail>");

    // With the fallback off, the unchanged lookup count shows that no drive root is asked.
    CFile::SetCDFallbackEnabled(false);
    int lookups = m_Drives->GetRootLookups();
    EXPECT_EQ(LoadText("y.txt"), "<fail>");
    EXPECT_EQ(m_Drives->GetRootLookups(), lookups);
    {
        CFile::SetCDFallbackEnabled(true);
        // CCDFallbackOff turns the fallback off for its lifetime; once the block ends, the
        // fallback is on again, as it was before.
        CCDFallbackOff off;
        EXPECT_FALSE(CFile::IsCDFallbackEnabled());
    }
    EXPECT_TRUE(CFile::IsCDFallbackEnabled());
}

TEST_F(FileFront, HostileArchivesFailTheMember) {
    const std::uint32_t m = kArchiveMask;
    Bytes stream = {0x07, 'a', 'b', 'c'};
    const std::uint32_t dataAt = 4 * kArchiveEntrySize;  // three entries and the terminator
    // Each entry is a name and three masked numbers. The expected results show that an all-zero
    // entry loads as empty, while entries whose numbers reach beyond the stream are refused.
    std::vector<RawArchiveEntry> entries = {
        {"empty.bmp", m, m, m},  // all three zero once unmasked: an ordinary empty member
        {"past_end.bmp", 3 ^ m, 4 ^ m, (dataAt + 1) ^ m},
        {"huge.bmp", 0xFFFFFFF0u ^ m, 4 ^ m, dataAt ^ m},
    };
    Put("bg.dat", BuildRawArchive(entries, true, stream));
    EXPECT_EQ(LoadText("bg\\empty.bmp"), "");
    EXPECT_EQ(LoadText("bg\\past_end.bmp"), "<fail>");
    EXPECT_EQ(LoadText("bg\\huge.bmp"), "<fail>");

    // kArchiveEntrySize * 2 is where the data starts here: one entry plus the terminator.
    Put("tall.dat", BuildRawArchive({{"a.bmp", 145 ^ m, 4 ^ m, kArchiveEntrySize * 2 ^ m}}, true, Bytes(17, 0)));
    EXPECT_EQ(LoadText("tall\\a.bmp"), "<fail>");  // more than 17 bytes can decode to
    Put("wrap.dat", BuildRawArchive({{"a.bmp", 3 ^ m, 0xFFFFFFFFu ^ m, 0xFFFFFFF0u ^ m}}, true, {}));
    EXPECT_EQ(LoadText("wrap\\a.bmp"), "<fail>");  // offset + size past 32 bits
    // No terminator: the end of the file ends the directory; a partial entry is ignored.
    Bytes open = BuildRawArchive({{"a.bmp", 3 ^ m, 4 ^ m, 0 ^ m}}, false, {});
    // The 50 extra bytes of value 1 form the partial entry. b.bmp is requested, so a match could
    // only come from those bytes.
    open.resize(open.size() + 50, 1);
    Put("open.dat", open);
    EXPECT_EQ(LoadText("open\\b.bmp"), "<fail>");
    // A name of 128 bytes without a NUL matches nothing.
    std::string longName(128, 'n');
    Put("long.dat", BuildRawArchive({{longName, 0 ^ m, 0 ^ m, 0 ^ m}}, true, {}));
    EXPECT_EQ(LoadText("long\\" + longName), "<fail>");
    // Asking for the first 127 bytes fails too, so the stored name is not cut to fit.
    EXPECT_EQ(LoadText("long\\" + longName.substr(0, 127)), "<fail>");
}

// Writes stay away from the old file until Close replaces it, leaving no .tmp beside it. The
// request in capitals maps onto the existing lowercase path instead of creating SLOT.SAV. Create
// into a folder that does not exist fails and leaves the file closed.
TEST_F(FileFront, CreateReplacesTheFileOnlyWhenClosed) {
    Put("save/slot.sav", "old");
    CFile file;
    ASSERT_TRUE(file.Create("SAVE\\SLOT.SAV"));
    EXPECT_EQ(file.Write("new data", 1, 8), 8u);
    EXPECT_EQ(m_Folder.ReadFile("save/slot.sav"), "old");
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(m_Folder.ReadFile("save/slot.sav"), "new data");
    EXPECT_FALSE(m_Folder.Exists("save/slot.sav.tmp"));
    EXPECT_FALSE(m_Folder.Exists("save/SLOT.SAV"));
    EXPECT_FALSE(file.Create("missing\\slot.sav"));
    EXPECT_FALSE(file.IsOpen());
}

// Read counts whole items: 4-byte items from 10 bytes give 2, then 0, while still consuming the
// last 2 bytes. Origin 0 counts from the start and 2 from the end, and 3 is refused. A refused
// seek leaves the position at 10, while seeking past the end succeeds but reads nothing. Create
// and Write fail on memory data.
TEST(MemoryFile, ReadsClampToTheDataAndSeeksStayInRange) {
    CMemoryFile file;
    file.Assign(ToBytes("0123456789"));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4, 2), 2u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(file.Read(buffer, 4, 2), 0u);  // two bytes left: no whole item, but they are consumed
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(file.Read(buffer, 1, 5), 0u);
    // SIZE_MAX times 2 overflows a byte count; the read must return 0 instead.
    EXPECT_EQ(file.Read(buffer, SIZE_MAX, 2), 0u);
    EXPECT_TRUE(file.Seek(-3, 2));
    // A count of SIZE_MAX at item size 1 is capped by the 3 bytes left.
    EXPECT_EQ(file.Read(buffer, 1, SIZE_MAX), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_FALSE(file.Seek(-1, 0));
    EXPECT_FALSE(file.Seek(-11, 2));
    EXPECT_FALSE(file.Seek(0, 3));
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_TRUE(file.Seek(5, 2));  // past the end: reads give nothing
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    EXPECT_FALSE(file.Create("x"));
    EXPECT_EQ(file.Write(buffer, 1, 1), 0u);
    file.Rewind();
    EXPECT_EQ(file.Read(buffer, 10, 1), 1u);

    // A CFile that never loaded anything reads nothing, cannot seek, and closes with 0.
    CFile none;
    EXPECT_EQ(none.Read(buffer, 1, 1), 0u);
    EXPECT_FALSE(none.Seek(0, 0));
    EXPECT_EQ(none.Close(), 0);
}

// A plain file follows the same rules: seeking before the start fails, and reading 4 bytes from 2
// before the end returns 2 and stops at 10.
TEST_F(FileFront, PlainFilesSeekAndReadLikeMemoryFiles) {
    Put("a.txt", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Load("a.txt"));
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_FALSE(file.Seek(-1, 0));
    EXPECT_TRUE(file.Seek(-2, 2));
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 1, 4), 2u);
    EXPECT_EQ(file.Tell(), 10);
}

TEST_F(FileFront, AKeptArchiveDirectoryFollowsTheArchiveOnDisk) {
    // Moves the modification time back an hour, so the next rewrite gives the archive a different
    // time.
    auto age = [&](const char* name) {
        std::filesystem::path path = m_Folder.GetPath() + "/" + name;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    };
    Put("bg.dat", Archive({{"a.bmp", "first"}, {"b.bmp", "b"}}));
    age("bg.dat");  // settled: its directory is kept
    EXPECT_EQ(LoadText("bg\\a.bmp"), "first");
    EXPECT_EQ(LoadText("bg\\b.bmp"), "b");
    // The new archive drops b.bmp and changes a.bmp, and the next loads must reflect both changes.
    // Aging it again and then clearing the directory cache must not change the answer.
    Put("bg.dat", Archive({{"a.bmp", "second"}}));  // replaced: read afresh
    EXPECT_EQ(LoadText("bg\\a.bmp"), "second");
    EXPECT_EQ(LoadText("bg\\b.bmp"), "<fail>");
    age("bg.dat");
    EXPECT_EQ(LoadText("bg\\a.bmp"), "second");
    CCompFile::ClearDirectoryCache();
    EXPECT_EQ(LoadText("bg\\a.bmp"), "second");
}

// Only names that no plain file, compressed file or archive can supply reach the listener. The CD
// fallback is off, so no drive is asked. Setting the listener to null stops the calls, so
// bg\after.bmp is not heard.
TEST_F(FileFront, TheMissingListenerHearsOnlyNamesFoundNowhere) {
    CFile::SetCDFallbackEnabled(false);
    Put("bg/a.bmp", "plain");
    Put("se/b.ogg.dat", AsString(BuildCompressedFile(ToBytes("once"))));
    Put("cg.dat", AsString(Archive({{"c.bmp", "member"}})));
    std::vector<std::string> heard;
    CFile::SetMissingListener([&](const std::string& name) { heard.push_back(name); });
    for (const char* name : {"bg\\a.bmp", "se\\b.ogg", "cg\\c.bmp", "bg\\none.bmp", "cg\\none.bmp", ""}) {
        CFile file;
        file.Load(name);
    }
    CFile::SetMissingListener(nullptr);
    CFile file;
    EXPECT_FALSE(file.Load("bg\\after.bmp"));
    // A missing member of an existing archive counts; an empty name asks for nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"bg\\none.bmp", "cg\\none.bmp"}));
}
