// qvdata cat: the bytes the game's file front gives for an engine path.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file.h"
#include "platform/drives.h"
#include "platform/encoding.h"
#include "platform/headless/headless_drives.h"
#include "tools/datagen/command.h"

namespace {

// Returns 2 for bad usage and 1 for any failure to convert, open or write.
int Cat(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    std::vector<std::string> discs;
    std::size_t i = 0;
    // Only leading --cdrom pairs are taken; a --cdrom with no folder after it stops the scan and
    // is then counted as a positional argument.
    while (i < args.size() && args[i] == "--cdrom") {
        if (i + 1 >= args.size()) break;
        discs.push_back(args[i + 1]);
        i += 2;
    }
    // Exactly DATADIR and PATH must remain after the --cdrom pairs.
    if (args.size() - i != 2) {
        std::fprintf(stderr, "usage: qvdata cat [--cdrom HOSTDIR]... DATADIR PATH\n");
        return 2;
    }
    CHeadlessDrives* drives = GetHeadlessDrives();
    char letter = 'D';
    std::error_code ec;
    for (const auto& disc : discs) {
        // Folders are made absolute before the working directory changes below, so relative ones
        // refer to where the tool was started; letters run D to Y, so at most 22 discs are mapped.
        if (drives && letter < 'Z') drives->ScriptDrive(letter++, DRIVE_CDROM, fs::absolute(disc, ec).string());
    }
    const std::string& dataDir = args[i];
    std::string path;
    // Engine paths are Shift-JIS, so PATH is converted before the file front sees it.
    if (!Utf8ToSjis(args[i + 1], path)) {
        std::fprintf(stderr, "qvdata cat: no Shift-JIS form for %s\n", args[i + 1].c_str());
        return 1;
    }
    // The file front resolves relative engine paths against the current directory, which is why
    // DATADIR is entered first.
    fs::current_path(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "qvdata cat: cannot enter %s: %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    CFile file;
    if (!file.Load(path)) {
        std::fprintf(stderr, "qvdata cat: cannot open %s in %s\n", args[i + 1].c_str(), dataDir.c_str());
        return 1;
    }
    // A negative size is treated as zero, so an empty file prints nothing and still succeeds.
    std::vector<char> bytes(static_cast<std::size_t>(file.GetSize() > 0 ? file.GetSize() : 0));
    // Only the bytes actually read are written, so a short read shortens the output.
    std::size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), 1, bytes.size());
    if (std::fwrite(bytes.data(), 1, got, stdout) != got || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "qvdata cat: cannot write the output\n");
        return 1;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("cat", "[--cdrom HOSTDIR]... DATADIR PATH",
               "print the bytes the game reads for PATH in DATADIR (each --cdrom folder is a disc, from D:)",
               Cat);
