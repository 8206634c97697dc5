/*
 * Writes a two-record script whose first record has code 3, a link to record 2 and a string in
 * slot 0. It then reads qvdata script's listing through a pipe and looks for the record count and
 * that record's line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/datagen/script_writer.h"

TEST(QvdataScript, ListsTheCommandsAsTheEngineReadsThem) {
    CTempFolder folder;
    RawScriptFile file;
    file.records.resize(2);
    file.records[0].code = 3;
    file.records[0].link[0] = 2;
    file.records[0].SetString(0, "\x82\xb1\x82\xf1");  // こん
    folder.WriteFile("scr/a.scr", file.ToBytes());
    std::string command = GetProgramDir() + "/qvdata script " + folder.GetPath() + " 'scr\\a.scr'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) out += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(out.find("2 commands"), std::string::npos) << out;
    EXPECT_NE(out.find("code  3  next 2  s0=\"こん\""), std::string::npos) << out;
}
