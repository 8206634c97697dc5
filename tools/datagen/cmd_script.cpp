// qvdata script: a scenario script as the game's script program reads it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "platform/encoding.h"
#include "tools/datagen/command.h"

namespace {

// Returns 2 for bad usage and 1 when a conversion, the directory change or the load fails.
int PrintScript(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata script DATADIR PATH\n");
        return 2;
    }
    std::string path;
    // The script path is converted to Shift-JIS, the form the engine's loader uses.
    if (!Utf8ToSjis(args[1], path)) {
        std::fprintf(stderr, "qvdata script: no Shift-JIS form for %s\n", args[1].c_str());
        return 1;
    }
    std::error_code ec;
    // Relative script paths resolve against DATADIR once it is the current directory.
    std::filesystem::current_path(args[0], ec);
    if (ec) {
        std::fprintf(stderr, "qvdata script: cannot enter %s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    CAdvScript script;
    if (!script.Load(path)) {
        std::fprintf(stderr, "qvdata script: %s is missing or not a script\n", args[1].c_str());
        return 1;
    }
    std::printf("%s: %d commands\n", args[1].c_str(), script.GetCount());
    // Records are numbered from 1 through GetCount, inclusive.
    for (int i = 1; i <= script.GetCount(); ++i) {
        const CAdvCommand* c = script.GetRecord(i);
        // Slot 0 of link is the next command, shown by its index; the remaining links are printed
        // after the parameters and strings.
        std::printf("%4d  code %2d  next %d", i, c->code, script.IndexOf(c->link[0]));
        for (int p = 0; p < CAdvCommand::kSlots; ++p)
            if (c->param[p] != 0) std::printf("  p%d=%d", p, c->param[p]);
        for (int s = 0; s < CAdvCommand::kSlots; ++s)
            if (!c->str[s].empty()) std::printf("  s%d=\"%s\"", s, SjisToUtf8(c->str[s]).c_str());
        for (int l = 1; l < CAdvCommand::kSlots; ++l)
            if (c->link[l]) std::printf("  link%d=%d", l, script.IndexOf(c->link[l]));
        std::printf("\n");
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("script", "DATADIR PATH", "list the commands of the scenario script PATH in DATADIR", PrintScript);
