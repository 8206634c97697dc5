#include <gtest/gtest.h>

#include <sys/wait.h>

#include <climits>
#include <cstdlib>

#include "engine/utility.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"

TEST(Quorvan, ASecondInstanceLeavesAtOnceWithStatusZero) {
    // A copy of its own: a game started from the build folder holds another lock.
    const CProgramCopy copy("quorvan");
    char real[PATH_MAX];
    ASSERT_NE(realpath(copy.GetPath().c_str(), real), nullptr) << copy.GetPath();
    // The guard the running game would hold: named after its path with "/" separators.
    std::string name = BackslashToSlash(HostToEnginePath(real));
    bool already = false;
    int held = AcquireInstanceLock(name, already);
    ASSERT_GE(held, 0);
    ASSERT_FALSE(already);
    int status = std::system(("timeout 20 '" + std::string(real) + "' --headless").c_str());
    ReleaseInstanceLock(held);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
