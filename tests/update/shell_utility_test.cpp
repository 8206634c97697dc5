// Shell helpers over the host: elevated starts through a stand-in pkexec put
// first on the PATH, free space, and the version the framework reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/folders.h"
#include "tests/update/update_kit.h"
#include "tools/update/shell_utility.h"
#include "tools/update/system_utility.h"

using namespace trevlin;

namespace {

// PATH starts with the folder for the life of the object.
class CPathFirst {
public:
    explicit CPathFirst(const std::string& folder) {
        const char* old = std::getenv("PATH");
        m_Old = old ? old : "";
        setenv("PATH", (folder + ":" + m_Old).c_str(), 1);
    }
    ~CPathFirst() { setenv("PATH", m_Old.c_str(), 1); }

private:
    std::string m_Old;
};

void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(UpdateShell, ElevatedStartsGoThroughPkexecWithTheHostPath) {
    update_kit::CUpdateFolder folder;
    std::string bin = folder.GetPath() + "/bin";
    mkdir(bin.c_str(), 0755);
    WriteScript(bin + "/pkexec", "printf '%s|' \"$@\" > \"" + folder.GetPath() + "/asked\"");
    WriteScript(folder.GetPath() + "/setup prog", "exit 0");
    CPathFirst path(bin);
    EXPECT_EQ(FindHostProgram("pkexec"), folder.Engine("bin/pkexec"));
    EXPECT_EQ(GetWindowsVersion(), 11);
    ASSERT_TRUE(RunProgramElevated(folder.Engine("setup prog"), true, "", "/quiet"));
    EXPECT_EQ(folder.ReadFile("asked"), folder.GetPath() + "/setup prog|/quiet|");
    EXPECT_FALSE(RunProgramElevated("", true, "", ""));
    EXPECT_TRUE(FindHostProgram("no-such-program-here").empty());
}

TEST(UpdateShell, FreeSpaceAndProcesses) {
    SetDiskFreeBytesForTesting(true, 5'000'000'000ull);
    EXPECT_EQ(GetDiskFreeSpace64("Z:\\"), 5'000'000'000ull);
    SetDiskFreeBytesForTesting(false, 0);
    EXPECT_GT(GetDiskFreeSpace64("Z:\\tmp"), 0u);
    EXPECT_EQ(RunProgramGetProcess("", false, ""), 0u);
    EXPECT_EQ(IsAdministrator(), geteuid() == 0);
}
