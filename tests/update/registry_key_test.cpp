/*
 * Tests CRegistryKey's registry store, which lives under XDG_CONFIG_HOME and is redirected into
 * the test folder. The tests cover value types and sizes, case-insensitive names and paths,
 * read-only opens, and listing and deleting sub-keys. They also cover GetProgramFilesPath, which
 * reads the machine branch and prints its failures to the debug sink. Each test first creates a
 * CRegistryFolder, which sets the variable before any key is made and restores it on destruction.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "tests/update/update_kit.h"
#include "update/debug_print.h"
#include "update/folder_utility.h"
#include "update/registry_key.h"

using trevlin::CRegistryKey;
using trevlin::GetProgramFilesPath;
using trevlin::SetDebugPrintSink;

namespace {

// The key store under the test's folder.
class CRegistryFolder : public update_kit::CUpdateFolder {
public:
    // Saves whether the variable was set, and its value, so that the destructor can put back
    // exactly what was there. The final 1 overwrites any current value.
    CRegistryFolder() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_Had = old != nullptr;
        if (old) m_Old = old;
        setenv("XDG_CONFIG_HOME", (GetPath() + "/config").c_str(), 1);
    }
    // Removes the variable if it was absent before, so that the environment ends as it began.
    ~CRegistryFolder() {
        if (m_Had)
            setenv("XDG_CONFIG_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    // Tells an unset variable apart from one set to an empty string.
    bool m_Had = false;
    std::string m_Old;
};

}  // namespace

TEST(UpdateRegistryKey, ValuesKeepTheirTypesAndSizes) {
    CRegistryFolder folder;
    CRegistryKey key(HKEY_CURRENT_USER);
    ASSERT_TRUE(key.Create("Software\\Mottel\\Quorvan"));
    ASSERT_TRUE(key.SetString("Path", "abc"));
    DWORD size = 0;
    EXPECT_EQ(key.QueryValueInfo("Path", size), REG_SZ);
    EXPECT_EQ(size, 3u);  // no NUL stored
    std::string text;
    ASSERT_TRUE(key.GetString("path", text));  // names ignore ASCII case
    EXPECT_EQ(text, "abc");
    ASSERT_TRUE(key.SetBinary("Two", "\x01\x02", 2));
    DWORD value = 7;
    // Reading a two-byte binary value as a DWORD fails and zeroes the output: 7 becomes 0.
    EXPECT_FALSE(key.GetDword("Two", value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(key.SetDword("Count", 0x12345678));
    ASSERT_TRUE(key.GetDword("Count", value));
    EXPECT_EQ(value, 0x12345678u);
    char small[1];
    // A one-byte buffer is too small for the two-byte value. The exact size succeeds.
    EXPECT_FALSE(key.GetBinary("Two", small, sizeof(small)));
    char two[2];
    EXPECT_TRUE(key.GetBinary("Two", two, sizeof(two)));
    // The empty name stands for the key's default value.
    ASSERT_TRUE(key.SetString("", update_kit::Sjis("既定")));
    ASSERT_TRUE(key.GetString("", text));
    EXPECT_EQ(text, update_kit::Sjis("既定"));
    EXPECT_TRUE(key.DeleteValue(""));
    EXPECT_FALSE(key.GetString("", text));
    // A missing value reports type 0 and size 0.
    EXPECT_EQ(key.QueryValueInfo("missing", size), 0u);
    EXPECT_EQ(size, 0u);

    // Another key object sees them; the case of the path does not matter.
    CRegistryKey again(HKEY_CURRENT_USER);
    ASSERT_TRUE(again.Open("SOFTWARE\\mottel\\quorvan", KEY_READ));
    ASSERT_TRUE(again.GetString("Path", text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(again.SetString("Path", "x"));  // opened for reading
}

TEST(UpdateRegistryKey, SubKeysAreListedAndDeleted) {
    CRegistryFolder folder;
    CRegistryKey key(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(key.Create("Software\\B"));
    ASSERT_TRUE(key.Create("Software\\A"));
    ASSERT_TRUE(key.Open("Software", KEY_ALL_ACCESS));
    std::string name;
    ASSERT_TRUE(key.EnumSubKey(0, name));
    // Sub-keys are listed by name, so A comes before B even though B was created first. An index
    // past the end fails.
    EXPECT_EQ(name, "A");
    ASSERT_TRUE(key.EnumSubKey(1, name));
    EXPECT_EQ(name, "B");
    EXPECT_FALSE(key.EnumSubKey(2, name));
    // Deleting a key that does not exist still counts as success.
    EXPECT_TRUE(key.DeleteSubKey("Software\\Missing"));
    EXPECT_FALSE(key.DeleteSubKey("Software"));  // it has sub-keys
    EXPECT_TRUE(key.DeleteSubKey("Software\\A"));
    // A failed Open leaves the object closed, so the write that follows fails.
    EXPECT_FALSE(key.Open("Software\\A", KEY_READ));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.SetString("x", "y"));
    // The root itself opens (the administrator test of the framework does this).
    EXPECT_TRUE(key.Open("", KEY_ALL_ACCESS));
    // A path that climbs out with .. is refused.
    EXPECT_FALSE(key.Open("..\\escape", KEY_READ));
}

TEST(UpdateRegistryKey, TheProgramFilesFolderIsReadFromTheMachineBranch) {
    CRegistryFolder folder;
    // Static, so that the lambda without captures can still reach it while serving as a plain
    // function pointer.
    static std::vector<std::string> lines;
    lines.clear();
    SetDebugPrintSink([](const char* line) { lines.emplace_back(line); });
    // Not recorded: empty, and the failure is printed.
    EXPECT_EQ(GetProgramFilesPath(), "");
    CRegistryKey key(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(key.Create("Software\\Microsoft\\Windows\\CurrentVersion"));
    // The key exists but its value does not, so the result is still empty and a second line is
    // printed.
    EXPECT_EQ(GetProgramFilesPath(), "");
    ASSERT_TRUE(key.SetString("ProgramFilesDir", "Z:\\opt"));
    EXPECT_EQ(GetProgramFilesPath(), "Z:\\opt");
    SetDebugPrintSink(nullptr);
    // One line per failed call. The successful call prints nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Utf8ToSjis("GetProgramFilesPath() レジストリオープンに失敗"));
    EXPECT_EQ(lines[1], Utf8ToSjis("GetProgramFilesPath() レジストリ値取得に失敗"));
}
