// Program entry of the game.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/program_parts.h"
#include "engine/random.h"
#include "engine/single_instance.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/system_settings.h"
#include "graphics/blend_tables.h"
#include "platform/backend.h"
#include "platform/end_signals.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    bool headless = false;
    int frames = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    InstallBackend(headless ? CreateHeadlessBackend() : CreateDesktopBackend());
    // SIGTERM, SIGINT and SIGHUP end the game as a confirmed close does, so
    // what it writes at exit is written.
    CatchEndSignals();
    SeedRandom();
    InstallProgramParts();
    // The system settings load before anything else of the game and are written
    // back when the process ends, whichever way it ends. A function-level static:
    // at namespace scope it would read files before the file layer exists.
    static CSystemSettings systemSettings;

    // A second copy of the game leaves at once, without a window or a message.
    CSingleInstance guard;
    guard.Create();
    if (!guard.IsFirstInstance()) {
        guard.Close();
        return 0;
    }
    // A headless run ends after its frames (a few when none are asked for);
    // with a display, only when asked. Neither asks the quit question.
    if (headless)
        CGameApp::SetFrameLimit(frames > 0 ? frames : 3);
    else if (frames > 0)
        CGameApp::SetFrameLimit(frames);
    {
        // The program object (it builds the blend tables), then the application.
        CBlendTables program(GetModuleHandleA(nullptr), nullptr, argv[0], 1);
        CGameAppMain app;
        app.Run();
    }
    guard.Close();
    return 0;
}
