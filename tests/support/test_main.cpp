// Every test program runs on the headless backend; a message box that the test
// did not script an answer for fails the test that raised it.
#include <gtest/gtest.h>

#include "game/program_parts.h"
#include "platform/headless/headless_backend.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InstallBackend(CreateHeadlessBackend());
    InstallProgramParts();
    GetHeadlessBackend()->SetUnscriptedHandler([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
