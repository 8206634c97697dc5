/*
 * Keeps every subcommand in one list sorted by name, filled by QVDATA_COMMAND's static
 * initialisers and read through GetAll and Find.
 */
#include "tools/datagen/command.h"

#include <algorithm>

namespace {
// A function-local static is built on first call, so Add works from any file's static initialiser
// whatever their order.
std::vector<DatagenCommand>& Commands() {
    static std::vector<DatagenCommand> commands;
    return commands;
}
}  // namespace

bool CDatagenCommands::Add(const DatagenCommand& command) {
    auto& all = Commands();
    // lower_bound keeps names sorted; a duplicate lands before the earlier entry, so Find returns
    // the newest.
    auto at = std::lower_bound(all.begin(), all.end(), command,
                               [](const DatagenCommand& a, const DatagenCommand& b) { return std::string(a.name) < b.name; });
    all.insert(at, command);
    // Always true, so the macro can initialise a static bool with it.
    return true;
}

const std::vector<DatagenCommand>& CDatagenCommands::GetAll() { return Commands(); }

const DatagenCommand* CDatagenCommands::Find(const std::string& name) {
    for (const auto& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}
