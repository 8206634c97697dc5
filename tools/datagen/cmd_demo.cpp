// qvdata demo: writes the sample game into a folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/command.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

// Returns 2 for bad usage and 1 when the sample game cannot be written.
int Demo(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: qvdata demo DIR\n");
        return 2;
    }
    std::error_code ec;
    // A failure here is not reported on its own; it shows up as WriteSampleGame returning false.
    std::filesystem::create_directories(args[0], ec);
    if (!demo::WriteSampleGame(args[0])) {
        std::fprintf(stderr, "qvdata demo: cannot write the sample game into %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("demo", "DIR", "writes the sample game (every file the built screens read) into DIR", Demo);
