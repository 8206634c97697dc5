// Every test program runs on the headless backend; a message box that the test
// did not script an answer for fails the test that raised it.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#ifdef QV_TEST_PROGRAM_PARTS
#include "app/program_parts.h"
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InstallBackend(CreateHeadlessBackend());
#ifdef QV_TEST_PROGRAM_PARTS
    // The game's parts as the program composes them; the updater's tests build
    // this file without the game.
    InstallProgramParts();
#endif
    GetHeadlessBackend()->SetUnscriptedHandler([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
