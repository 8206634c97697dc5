/*
 * Exercises CWin32File on real files in a scratch CUpdateFolder: whether Create keeps or empties
 * an existing file, how a read that cannot be filled fails without moving the position, that one
 * object holds at most one handle, and the failure values a closed object returns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/update/update_kit.h"
#include "update/win32_file.h"

using namespace update_kit;
using trevlin::CWin32File;

TEST(UpdateWin32File, CreateKeepsAnExistingFileAtItsEndOrEmptiesIt) {
    CUpdateFolder folder;
    folder.WriteFile("f.bin", "abcdef");
    CWin32File file;
    // With false, Create keeps the existing six bytes and puts the position at their end, so the
    // "gh" written next is appended and the file becomes "abcdefgh".
    ASSERT_TRUE(file.Create("f.bin", false));
    EXPECT_EQ(file.Tell(), 6u);
    EXPECT_EQ(file.GetSize(), 6u);
    ASSERT_TRUE(file.Write("gh", 2));
    file.Close();
    EXPECT_EQ(folder.ReadFile("f.bin"), "abcdefgh");
    // With true, Create cuts the file to zero bytes.
    ASSERT_TRUE(file.Create("f.bin", true));
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.GetSize64(), 0u);
    file.Close();
    EXPECT_EQ(folder.ReadFile("f.bin"), "");
}

TEST(UpdateWin32File, AShortReadFailsWhereItBegan) {
    CUpdateFolder folder;
    folder.WriteFile("f.bin", "0123456789");
    CWin32File file;
    ASSERT_TRUE(file.OpenRead("f.bin"));
    char buffer[8] = {};
    ASSERT_TRUE(file.Seek(4, FILE_BEGIN));
    ASSERT_TRUE(file.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "456");
    // Position 7 of a 10-byte file leaves 3 bytes, so asking for 8 fails, and the position stays
    // at 7 rather than moving to the end; the next read of 3 still returns "789".
    EXPECT_FALSE(file.Read(buffer, 8));
    EXPECT_EQ(file.Tell(), 7u);
    ASSERT_TRUE(file.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_FALSE(file.Write("x", 1));  // opened for reading
}

TEST(UpdateWin32File, ASecondOpenClosesTheFirstAndAClosedFileFailsEverything) {
    CUpdateFolder folder;
    folder.WriteFile("a.bin", "a");
    folder.WriteFile("b.bin", "bb");
    CWin32File file, other;
    ASSERT_TRUE(file.Create("a.bin", false));
    // The first object still has a.bin open, so a second Create or OpenRead on it fails.
    EXPECT_FALSE(other.Create("a.bin", false));  // held exclusively
    EXPECT_FALSE(other.OpenRead("a.bin"));
    // Opening b.bin on the same object closes its a.bin handle first, which is why the Create on
    // a.bin below now succeeds.
    ASSERT_TRUE(file.OpenRead("b.bin"));
    EXPECT_EQ(file.GetSize(), 2u);
    EXPECT_TRUE(other.Create("a.bin", false));  // the first handle was closed
    other.Close();
    char c;
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(other.Read(&c, 1));
    EXPECT_FALSE(other.Write(&c, 1));
    EXPECT_FALSE(other.Seek(0, FILE_BEGIN));
    // A closed file gives all ones for either size and 0 for Tell.
    EXPECT_EQ(other.GetSize(), 0xFFFFFFFFu);
    EXPECT_EQ(other.GetSize64(), ~0ull);
    EXPECT_EQ(other.Tell(), 0u);
    // Create does not make missing folders.
    EXPECT_FALSE(other.Create("missing/x.bin", false));
    EXPECT_FALSE(other.OpenRead("missing.bin"));
}
