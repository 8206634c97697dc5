// qvdata's setup-information writer, read back by the tool.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/update/update_kit.h"
#include "update/setup_manager.h"

using namespace update_kit;
using trevlin::CSetupEntry;
using trevlin::CSetupManager;

namespace {

// Runs qvdata's setupinfo command and returns its exit code, or -1 when the tool did not exit
// normally.
int RunQvdata(const std::string& args) {
    int status = std::system(("'" + GetProgramDir() + "/qvdata' setupinfo " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(QvdataSetupInfo, RecordsWithShiftJisNamesReadBackThroughTheTool) {
    CUpdateFolder folder;
    // Writes an executable script at install/data/Quorvan.exe, which the end of the test checks.
    ASSERT_EQ(RunQvdata("--program install old"), 0);
    const std::string install = folder.GetPath() + "/install";
    ASSERT_EQ(RunQvdata(std::string(CUpdateFolder::kInformation) + " --record 'Quorvan（アニメ追加版）' " + install + " " +
                        install + "/data/Quorvan.exe '' --flag 5 --record 'Quorvan（アペンドディスク）' " + install +
                        " " + install + "/data/Quorvan.exe 'C:\\sub.exe'"),
              0);
    // The file holds a 4-byte count and then two records of 1044 bytes each: 4 + 2088 = 2092
    // bytes.
    EXPECT_EQ(folder.ReadFile(CUpdateFolder::kInformation).size(), 4u + 2 * 1044);
    CSetupManager manager;
    CSetupEntry entry;
    ASSERT_TRUE(manager.FindProduct(Sjis("Quorvan（アペンドディスク）"), entry));
    // Paths written with slashes read back in engine form, with backslashes.
    EXPECT_EQ(entry.m_InstallDirectory, folder.Engine("install"));
    EXPECT_EQ(entry.m_ProgramPath, folder.Engine("install") + "\\data\\Quorvan.exe");
    EXPECT_EQ(entry.m_SubProgramPath, "C:\\sub.exe");
    // Only the first record got --flag 5, and any nonzero flag reads as true.
    EXPECT_FALSE(entry.m_Flag);
    ASSERT_TRUE(manager.FindProduct(Sjis("Quorvan（アニメ追加版）"), entry));
    EXPECT_TRUE(entry.m_Flag);
    EXPECT_EQ(folder.ReadFile("install/data/Quorvan.exe"), "#!/bin/sh\necho 'Quorvan old'\n");
    struct stat st{};
    ASSERT_EQ(stat((install + "/data/Quorvan.exe").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
}

TEST(QvdataSetupInfo, HostileCountsTailsAndFieldsWithoutNul) {
    CUpdateFolder folder;
    folder.WriteFile("p.exe", "p");
    const std::string p = folder.GetPath() + "/p.exe";
    // The count claims 0xFFFFFFFF records but only two follow. A 100-byte tail trails them, and
    // one name field is left without a NUL.
    ASSERT_EQ(RunQvdata(std::string(CUpdateFolder::kInformation) + " --count 0xFFFFFFFF --tail 100 --record q dir " + p +
                        " '' --record long dir " + p + " '' --unterminated 0"),
              0);
    std::string bytes = folder.ReadFile(CUpdateFolder::kInformation);
    // 4 + 2088 + 100 = 2192 bytes, so the huge count adds no records.
    ASSERT_EQ(bytes.size(), 4u + 2 * 1044 + 100);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\xFF'));
    std::string name;
    while (name.size() < 260) name += "long";  // 65 times: the field filled, no NUL
    // The second record starts at 4 + 1044 = 1048, and its 260-byte name field is entirely "long"
    // text.
    EXPECT_EQ(bytes.substr(4 + 1044, 260), name);
    CSetupManager manager;
    CSetupEntry entry;
    EXPECT_TRUE(manager.FindProduct("q", entry));
    // A name that fills its whole field with no NUL still matches in full.
    EXPECT_TRUE(manager.FindProduct(name, entry));
}

TEST(QvdataSetupInfo, TheWriterRefusesTextsThatDoNotFit) {
    CUpdateFolder folder;
    // 259 characters leave room for the NUL in a 260-byte field, and 260 do not.
    std::string fits(259, 'a'), over(260, 'a');
    EXPECT_EQ(RunQvdata("ok.reg --record " + fits + " d p s"), 0);
    EXPECT_EQ(RunQvdata("bad.reg --record " + over + " d p s 2> err.txt"), 1);
    // A refused record leaves no file behind.
    EXPECT_FALSE(folder.Exists("bad.reg"));
    // Two bytes a character: 130 of them are 260 bytes.
    std::string wide;
    for (int i = 0; i < 130; ++i) wide += "あ";
    EXPECT_EQ(RunQvdata("bad.reg --record " + wide + " d p s 2> err.txt"), 1);
    // A record needs four values, so three give the usage exit code 2.
    EXPECT_EQ(RunQvdata("bad.reg --record a d p 2> err.txt"), 2);
}
