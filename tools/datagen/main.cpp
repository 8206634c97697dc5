// qvdata: writes the game's data formats, reads them back through the engine and
// builds the sample game.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "tools/datagen/command.h"

namespace {

// Lists each registered command with its name padded to 14 columns; this goes to stdout when help
// is asked for and to stderr on a usage error.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qvdata COMMAND [ARGS...]\n"
                 "       qvdata COMMAND --help\n\n"
                 "Writes the data formats of Quorvan and reads them back through the game's engine.\n\n"
                 "commands:\n");
    for (const auto& c : CDatagenCommands::GetAll()) std::fprintf(out, "  %-14s %s\n", c.name, c.summary);
    if (CDatagenCommands::GetAll().empty()) std::fprintf(out, "  (none)\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The headless backend is installed before any command is looked up or run.
    InstallBackend(CreateHeadlessBackend());
    if (argc < 2) {
        PrintUsage(stderr);
        // Usage errors exit with status 2.
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    const DatagenCommand* command = CDatagenCommands::Find(name);
    if (!command) {
        std::fprintf(stderr, "qvdata: unknown command '%s' (see qvdata --help)\n", name.c_str());
        return 2;
    }
    // Everything after the command name goes to the command; a first argument of --help or -h
    // prints that command's usage instead of running it.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: qvdata %s %s\n%s\n", command->name, command->usage, command->summary);
        return 0;
    }
    // The command's own result becomes the exit status.
    return command->run(args);
}
