// Matching a running executable against a program name.
#include <gtest/gtest.h>

#include "platform/gtk/x11_programs.h"
#include "platform/running_programs.h"

// ExecutableFileName keeps the part after the last slash and drops a trailing ' (deleted)'.
TEST(RunningPrograms, ExecutableNamesMatchExactlyOrWithoutExe) {
    EXPECT_EQ(ExecutableFileName("/opt/game/quorvan"), "quorvan");
    EXPECT_EQ(ExecutableFileName("/opt/game/quorvan (deleted)"), "quorvan");
    EXPECT_EQ(ExecutableFileName("quorvan"), "quorvan");
    struct SCase {
        const char* executable;
        const char* wanted;
        bool same;
    } cases[] = {
        {"quorvan", "quorvan", true},        {"quorvan", "quorvan.exe", true}, {"quorvan.exe", "quorvan", true},
        {"quorvan.exe", "quorvan.exe", true}, {"Quorvan", "quorvan", false},    {"quorvan", "QUORVAN.EXE", false},
        {"quorvan2", "quorvan", false},      {"quorvan", "", false},           {"", "", false},
        {".exe", "", false},
    };
    // Matching is case-sensitive and ignores '.exe' on either side. An empty name never matches,
    // and neither does a name that is only '.exe'.
    for (const SCase& c : cases)
        EXPECT_EQ(SameProgramName(c.executable, c.wanted), c.same) << c.executable << " / " << c.wanted;
    // The headless backend has no display to look on.
    EXPECT_FALSE(ActivateProgramWindow("quorvan"));
}
