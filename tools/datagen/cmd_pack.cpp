// qvdata pack-file and pack-folder: the two ".dat" forms from host files.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/archive_writer.h"
#include "tools/datagen/command.h"

namespace {

// Returns 2 for bad usage and 1 when reading, size checking or writing fails.
int PackFile(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata pack-file IN OUT.dat\n");
        return 2;
    }
    Bytes data;
    if (!ReadHostFile(args[0], data)) {
        std::fprintf(stderr, "qvdata pack-file: cannot read %s\n", args[0].c_str());
        return 1;
    }
    // Inputs at or above this byte count are refused before any compression is attempted.
    if (data.size() >= 0xFFFFFFF6u) {
        std::fprintf(stderr, "qvdata pack-file: %s is too large\n", args[0].c_str());
        return 1;
    }
    // The whole compressed file is built in memory and then written in a single call.
    if (!WriteHostFile(args[1], BuildCompressedFile(data))) {
        std::fprintf(stderr, "qvdata pack-file: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int PackFolder(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata pack-folder DIR OUT.dat\n");
        return 2;
    }
    Bytes archive;
    std::string error;
    // PackHostFolder supplies its own message, which is printed unchanged.
    if (!PackHostFolder(args[0], archive, error)) {
        std::fprintf(stderr, "qvdata pack-folder: %s\n", error.c_str());
        return 1;
    }
    if (!WriteHostFile(args[1], archive)) {
        std::fprintf(stderr, "qvdata pack-folder: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("pack-file", "IN OUT.dat", "write IN as a single compressed file (OUT.dat beside where IN would be)",
               PackFile);
QVDATA_COMMAND("pack-folder", "DIR OUT.dat", "write every file under DIR into a folder archive", PackFolder);
