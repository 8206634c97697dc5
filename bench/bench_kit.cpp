#include "bench/bench_kit.h"

#include <unistd.h>

#include <filesystem>

#include "graphics/blend_tables.h"
#include "platform/direct_draw.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_system.h"
#include "tools/datagen/demo/sample_game.h"

namespace benchkit {

namespace fs = std::filesystem;

std::string WriteSampleGameFolder(const std::string& prefix) {
    std::string path = (fs::temp_directory_path() / (prefix + std::to_string(getpid()))).string();
    // Any earlier folder with the same prefix and process id is removed first, so the sample game
    // is written afresh.
    fs::remove_all(path);
    demo::WriteSampleGame(path);
    return path;
}

void RunInFolder(const std::string& folder, const std::function<void()>& body, int depth) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    CBlendTables::BuildAll();
    ResetDisplay();
    ResetWindowSystem();
    if (depth != 0)
        if (CHeadlessWindowSystem* ws = GetHeadlessWindowSystem()) ws->SetDesktopDepth(depth);
    CBodyApp app(body);
    app.Run();
    fs::current_path(previous);
}

}  // namespace benchkit
