// Program entry of the game.
#include <cstring>

#include "engine/random.h"
#include "engine/single_instance.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    InstallBackend(headless ? CreateHeadlessBackend() : CreateDesktopBackend());
    SeedRandom();

    // A second copy of the game leaves at once, without a window or a message.
    CSingleInstance guard;
    guard.Create();
    if (!guard.IsFirstInstance()) {
        guard.Close();
        return 0;
    }
    return 0;
}
