// qvdata setupinfo: the updater's "Information.reg", and the stand-in game
// program "data\Quorvan.exe" that it copies.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/paths.h"
#include "tools/datagen/command.h"
#include "tools/datagen/setup_info_writer.h"

namespace {

// The first form builds Information.reg from records; the second, chosen by --program as the first
// argument, writes only the program.
constexpr const char* kUsage =
    "usage: qvdata setupinfo OUT [--count N] [--tail N]\n"
    "                        (--record NAME FOLDER PROGRAM SUBPROGRAM [--flag N] [--unterminated FIELD])...\n"
    "       qvdata setupinfo --program DIR [LABEL]\n";

// A field as the file holds it: Shift-JIS, and a host path ("/...") in its
// engine form ("Z:\...").
bool ToField(const std::string& utf8, std::string& field) {
    // A leading '/' marks a host path, which must have an engine form; an empty result from the
    // conversion means it has none.
    if (!utf8.empty() && utf8[0] == '/') {
        field = HostToEnginePath(utf8);
        return !field.empty();
    }
    return Utf8ToSjis(utf8, field);
}

bool ParseNumber(const std::string& text, std::uint32_t& value) {
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex and leading-0 octal, so "0x10" gives 16; the whole text must
    // parse and fit in 32 bits.
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // The empty check is needed because strtoull on "" leaves end at a terminator, which would
    // otherwise pass as 0.
    if (text.empty() || *end || v > 0xFFFFFFFFull) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// args[0] is "--program", args[1] is DIR and the optional args[2] is LABEL; without a LABEL, an
// empty label is passed.
int WriteProgram(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    fs::path path = fs::path(args[1]) / "data" / "Quorvan.exe";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string text = BuildDummyProgram(args.size() == 3 ? args[2] : "");
    // A failure to create the folder, to write the file, or to mark it executable with mode 0755
    // all give the same message.
    if (ec || !WriteHostFile(path.string(), Bytes(text.begin(), text.end())) || chmod(path.c_str(), 0755) != 0) {
        std::fprintf(stderr, "qvdata setupinfo: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int SetupInfo(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "--program") return WriteProgram(args);
    if (args.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    CSetupInfoWriter writer;
    std::vector<SSetupInfoRecord> records;
    // Options start after OUT, which is args[0].
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        std::uint32_t number = 0;
        bool hasValue = i + 1 < args.size();
        // --record consumes four values; with fewer than four left it falls through to the
        // bad-argument error.
        if (option == "--record" && i + 4 < args.size()) {
            SSetupInfoRecord record;
            for (int f = 0; f < 4; ++f)
                if (!ToField(args[i + 1 + f], record.fields[f])) {
                    std::fprintf(stderr, "qvdata setupinfo: no Shift-JIS form for %s\n", args[i + 1 + f].c_str());
                    return 1;
                }
            records.push_back(record);
            i += 4;
        } else if (option == "--flag" && hasValue && !records.empty() && ParseNumber(args[i + 1], number)) {
            records.back().flag = number;
            ++i;
        } else if (option == "--unterminated" && hasValue && !records.empty() && ParseNumber(args[i + 1], number) &&
                   number < 4) {
            records.back().unterminated[number] = true;
            ++i;
        } else if (option == "--count" && hasValue && ParseNumber(args[i + 1], number)) {
            // --count and --tail set the writer directly and may appear anywhere; if one is
            // repeated, the last value wins.
            writer.SetCount(number);
            ++i;
        } else if (option == "--tail" && hasValue && ParseNumber(args[i + 1], number) && number < 1044) {
            // The tail is number bytes, each 0xCD, and must be shorter than 1044.
            writer.SetTail(Bytes(number, 0xCD));
            ++i;
        } else {
            std::fprintf(stderr, "qvdata setupinfo: bad argument %s\n%s", option.c_str(), kUsage);
            return 2;
        }
    }
    // Records are added only after every argument is parsed, so flags given after a --record are
    // already applied when AddRecord checks it.
    for (const auto& record : records) {
        std::string error;
        if (!writer.AddRecord(record, error)) {
            // The writer's error text is Shift-JIS, so it is converted back to UTF-8 for the
            // terminal.
            std::fprintf(stderr, "qvdata setupinfo: %s\n", SjisToUtf8(error).c_str());
            return 1;
        }
    }
    if (!WriteHostFile(args[0], writer.Build())) {
        std::fprintf(stderr, "qvdata setupinfo: cannot write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("setupinfo", "OUT [--count N] [--tail N] (--record NAME FOLDER PROGRAM SUBPROGRAM [--flag N] "
               "[--unterminated FIELD])... | --program DIR [LABEL]",
               "write the updater's Information.reg (host paths as Z:\\ paths), or DIR/data/Quorvan.exe",
               SetupInfo);
