// qvdata's writers of the updater's packed formats, read back by the tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "tests/update/update_kit.h"
#include "update/file.h"
#include "update/text_table.h"
#include "update/zlib_block.h"

using namespace update_kit;

namespace {

// Runs the built qvdata tool through the shell, quoting its path so that a folder with spaces
// still works. Returns the exit code, or -1 when the tool did not exit normally, for example when
// a signal killed it.
int RunQvdata(const std::string& args) {
    int status = std::system(("'" + GetProgramDir() + "/qvdata' " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads through CFile, so names inside pak archives resolve too. A failed Open becomes "<not
// found>" so that a miss can be compared as text. The empty check avoids calling Read with no
// bytes.
std::string Read(const std::string& name) {
    trevlin::CFile file;
    if (file.Open(name) != 1) return "<not found>";
    std::string out(file.GetSize(), '\0');
    if (!out.empty()) file.Read(out.data(), 1, static_cast<std::uint32_t>(out.size()));
    return out;
}

}  // namespace

TEST(QvdataPak, ArchivesAndSingleFilesReadBackThroughTheFileFront) {
    CUpdateFolder folder;
    std::string big;
    for (int i = 0; i < 3000; ++i) big += "line " + std::to_string(i) + "\n";
    folder.WriteFile("src/cfg/init.ini", "a,1\r\n");
    folder.WriteFile("src/表.txt", "kanji");
    folder.WriteFile("src/big.txt", big);
    folder.WriteFile("pic.bin", "picture");
    ASSERT_EQ(RunQvdata("pak-archive src game/data.pak"), 0);
    ASSERT_EQ(RunQvdata("pak-single pic.bin game/bg/Img.BMP"), 0);
    // The tool stores the single file as a .pak beside the requested name, yet the read below
    // still asks for Img.BMP.
    EXPECT_TRUE(folder.Exists("game/bg/Img667780.pak"));
    // Lookups accept backslashes and ignore case, so INIT.ini finds init.ini.
    EXPECT_EQ(Read("game\\data\\cfg\\INIT.ini"), "a,1\r\n");
    // Names inside the archive are Shift JIS, so the lookup converts the name first.
    EXPECT_EQ(Read("game\\data\\" + Sjis("表.txt")), "kanji");
    EXPECT_EQ(Read("game/data/big.txt"), big);
    EXPECT_EQ(Read("game\\bg\\Img.BMP"), "picture");
    EXPECT_EQ(Read("game\\data\\missing.txt"), "<not found>");
}

TEST(QvdataPak, SettingsFileAndBlocks) {
    CUpdateFolder folder;
    // Each key=value argument becomes a row of two fields, and the rows read back in the order
    // given.
    ASSERT_EQ(RunQvdata("init-ini cfg/init.ini DiskDirectory=disc UserDataDirectory=データ DiskDirectory=second"), 0);
    trevlin::CTextTable table;
    ASSERT_TRUE(table.Load("cfg\\init.ini"));
    std::vector<std::string> fields(2);
    ASSERT_TRUE(table.ReadFields(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"DiskDirectory", "disc"}));
    ASSERT_TRUE(table.ReadFields(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"UserDataDirectory", Sjis("データ")}));
    folder.WriteFile("in.bin", "block data");
    ASSERT_EQ(RunQvdata("packed-block in.bin out.bin"), 0);
    // The tool reads the block back: both sides key the scramble from its length alike.
    std::string block = folder.ReadFile("out.bin");
    ASSERT_GT(block.size(), 4u);
    trevlin::CZlibBlock reader;
    reader.SetInput(reinterpret_cast<std::uint8_t*>(block.data()), static_cast<std::uint32_t>(block.size()));
    ASSERT_TRUE(reader.Unpack());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.GetUnpacked()), reader.GetUnpackedLength()), "block data");
    // A missing argument exits with 2 and a missing input file with 1. Standard error goes to
    // err.txt.
    EXPECT_EQ(RunQvdata("init-ini 2> err.txt"), 2);
    EXPECT_EQ(RunQvdata("pak-single missing.bin x 2> err.txt"), 1);
}
