/*
 * Tests that RunProgram starts a program whose path has spaces inside a chosen working folder,
 * passes a full command line through as given, and refuses an empty or missing program. It also
 * tests that CSetupManager starts the program of a product it finds in the setup information, but
 * not a program that is absent.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/update/update_kit.h"
#include "update/program_utility.h"
#include "update/setup_manager.h"

using namespace update_kit;

TEST(UpdatePrograms, RunProgramQuotesAPathWithSpacesAndStartsInTheFolder) {
    CUpdateFolder folder;
    folder.WriteFile("my game/run me.sh", "#!/bin/sh\npwd > where.txt\necho \"$@\" > args.txt\n");
    // The script is made executable so that it can be started directly.
    chmod((folder.GetPath() + "/my game/run me.sh").c_str(), 0755);
    // Writing a file here creates the work folder that the program starts in.
    folder.WriteFile("work/keep", "");
    ASSERT_TRUE(trevlin::RunProgram(folder.Engine("my game/run me.sh"), true, folder.Engine("work")));
    EXPECT_EQ(folder.ReadFile("work/where.txt"), folder.GetPath() + "/work\n");
    // An existing file is run with no arguments, so echo writes only a newline.
    EXPECT_EQ(folder.ReadFile("work/args.txt"), "\n");
    // Not an existing file: a command line, passed as it is.
    ASSERT_TRUE(trevlin::RunProgram("\"" + folder.Engine("my game/run me.sh") + "\" -a \"b c\"", true,
                                    folder.Engine("work")));
    // The quoted "b c" reaches the script as one argument, and echo joins the arguments with
    // spaces.
    EXPECT_EQ(folder.ReadFile("work/args.txt"), "-a b c\n");
    EXPECT_FALSE(trevlin::RunProgram("", true, ""));
    EXPECT_FALSE(trevlin::RunProgram(folder.Engine("missing.sh"), true, ""));
}

TEST(UpdatePrograms, TheSetupManagerRunsAFoundProductsPrograms) {
    CUpdateFolder folder;
    folder.WriteFile("install/Quorvan.exe", "#!/bin/sh\nexit 0\n");
    chmod((folder.GetPath() + "/install/Quorvan.exe").c_str(), 0755);
    const std::string install = folder.Engine("install");
    // The record uses backslash paths in engine form, yet they reach the file that was written
    // with slashes.
    folder.WriteFile(CUpdateFolder::kInformation, File(1, {Record("p", install, install + "\\Quorvan.exe",
                                                                  install + "\\missing.exe")}));
    trevlin::CSetupManager manager;
    EXPECT_TRUE(manager.RunProductProgram("p"));
    EXPECT_FALSE(manager.RunProductSubProgram("p"));  // found, but its second program is not there
    EXPECT_FALSE(manager.RunProductProgram("q"));
}
