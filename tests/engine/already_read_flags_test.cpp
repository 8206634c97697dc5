/*
 * Tests CAlreadyReadFlags, which keeps one bit per command in count / 8 bytes (rounded down) and
 * ignores positions outside that range. It writes its bytes under save/read/ when destroyed and
 * reads them back when built again for the same script.
 */
#include <gtest/gtest.h>

#include "engine/already_read_flags.h"
#include "tests/support/temp_dir.h"

TEST(AlreadyReadFlags, OneBitPerCommandWithinTheScriptSize) {
    CTempFolder folder;
    CAlreadyReadFlags flags("scr\\a.scr", 1000);
    // 1000 / 8 gives 125 bytes; for 7 commands the count rounds down to 0, so no bit can be set.
    EXPECT_EQ(flags.GetByteCount(), 125u);
    flags.SetRead(999, 1);
    EXPECT_TRUE(flags.IsRead(999));
    flags.SetRead(1000, 1);
    EXPECT_FALSE(flags.IsRead(1000));
    EXPECT_FALSE(flags.IsRead(-1));
    flags.SetRead(999, 0);
    EXPECT_FALSE(flags.IsRead(999));

    CAlreadyReadFlags tiny("scr\\b.scr", 7);
    EXPECT_EQ(tiny.GetByteCount(), 0u);
    tiny.SetRead(0, 1);
    EXPECT_FALSE(tiny.IsRead(0));
}

TEST(AlreadyReadFlags, SavedWhenReplacedAndReadBack) {
    CTempFolder folder;
    { CAlreadyReadFlags tiny("scr\\b.scr", 7); }
    EXPECT_EQ(folder.ReadFile("save/read/scr/b.scr"), "");
    {
        CAlreadyReadFlags flags("scr\\a.scr", 80);
        flags.SetRead(1, 1);
        flags.SetRead(2, 1);
        flags.SetRead(9, 1);
    }
    std::string saved = folder.ReadFile("save/read/scr/a.scr");
    ASSERT_EQ(saved.size(), 10u);
    // Bits 1 and 2 make byte 0 equal 0x06, and bit 9 makes byte 1 equal 0x02: bit n sits in byte n
    // / 8 at bit n % 8.
    EXPECT_EQ(saved.substr(0, 2), "\x06\x02");
    CAlreadyReadFlags again("scr\\a.scr", 80);
    EXPECT_TRUE(again.IsRead(9));
    EXPECT_FALSE(again.IsRead(3));
}

TEST(AlreadyReadFlags, ShortFilesReadAsNothingLongOnesInTheirFirstBytes) {
    CTempFolder folder;
    folder.WriteFile("save/read/s.scr", std::string(9, '\xFF'));  // B - 1 bytes for B = 10
    CAlreadyReadFlags shortFile("s.scr", 80);
    EXPECT_FALSE(shortFile.IsRead(0));
    folder.WriteFile("save/read/l.scr", std::string(20, '\x01'));  // B + 10 bytes
    CAlreadyReadFlags longFile("l.scr", 80);
    // Only the first 10 of the 20 bytes count: bit 72 is byte 9's lowest bit, set by 0x01, and 80
    // is out of range.
    EXPECT_TRUE(longFile.IsRead(72));
    EXPECT_FALSE(longFile.IsRead(80));
}

TEST(AlreadyReadFlags, UnsafeNamesMakeNoFlagFile) {
    CTempFolder folder;
    for (const char* name : {"..\\..\\x", "\\abs", "C:\\x", "scr\\..\\..\\x"}) {
        {
            CAlreadyReadFlags flags(name, 80);
            // Names that climb out, are absolute or carry a drive, and very long names get no file
            // path, though the flags still work in memory.
            EXPECT_EQ(flags.GetPath(), "") << name;
            flags.SetRead(3, 1);
            EXPECT_TRUE(flags.IsRead(3));  // kept in memory only
        }
    }
    CAlreadyReadFlags longName(std::string(300, 'a'), 80);
    EXPECT_EQ(longName.GetPath(), "");
}
