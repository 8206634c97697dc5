// qvdata pak-archive, pak-single, packed-block and init-ini: the updater's
// packed formats and its settings file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "tools/datagen/command.h"
#include "tools/datagen/pak_writer.h"

namespace {

namespace fs = std::filesystem;

// Returns 2 for bad usage and 1 for listing, conversion, reading or writing failures.
int PakArchive(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata pak-archive DIR OUT.pak\n");
        return 2;
    }
    std::error_code ec;
    std::vector<SPakMember> members;
    // Iteration stops at the first error, which is reported after the loop rather than inside it.
    for (fs::recursive_directory_iterator it(args[0], ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string name;
        // Names are relative to DIR, converted to Shift-JIS and given backslashes, so "sub/a.bin"
        // is stored as "sub\a.bin".
        if (!Utf8ToSjis(fs::relative(it->path(), args[0]).generic_string(), name)) {
            std::fprintf(stderr, "qvdata pak-archive: no Shift-JIS form for %s\n", it->path().c_str());
            return 1;
        }
        std::replace(name.begin(), name.end(), '/', '\\');
        SPakMember member{name, {}};
        if (!ReadHostFile(it->path().string(), member.data)) {
            std::fprintf(stderr, "qvdata pak-archive: cannot read %s\n", it->path().c_str());
            return 1;
        }
        members.push_back(std::move(member));
    }
    if (ec) {
        std::fprintf(stderr, "qvdata pak-archive: cannot list %s\n", args[0].c_str());
        return 1;
    }
    // Sorting by the Shift-JIS names makes the member order independent of the order the directory
    // listing returns.
    std::sort(members.begin(), members.end(), [](const SPakMember& a, const SPakMember& b) { return a.name < b.name; });
    Bytes archive = BuildPakArchive(members);
    // An empty archive from the builder counts as a failure.
    if (archive.empty() || !WriteHostFile(args[1], archive)) {
        std::fprintf(stderr, "qvdata pak-archive: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int PakSingle(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata pak-single IN TARGET\n");
        return 2;
    }
    Bytes data;
    if (!ReadHostFile(args[0], data)) {
        std::fprintf(stderr, "qvdata pak-single: cannot read %s\n", args[0].c_str());
        return 1;
    }
    fs::path target(args[1]);
    std::string name;
    // Only TARGET's file name is stored; the packed file goes beside TARGET under the name
    // PakSingleName derives, converted back to UTF-8 for the host.
    if (!Utf8ToSjis(target.filename().string(), name)) {
        std::fprintf(stderr, "qvdata pak-single: no Shift-JIS form for %s\n", args[1].c_str());
        return 1;
    }
    std::string single = SjisToUtf8(PakSingleName(name));
    Bytes file = BuildPakSingle(name, data);
    if (file.empty() || !WriteHostFile((target.parent_path() / single).string(), file)) {
        std::fprintf(stderr, "qvdata pak-single: cannot write the packed file of %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int PackedBlock(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata packed-block IN OUT\n");
        return 2;
    }
    Bytes data;
    // An empty input is refused, as well as one that cannot be read.
    if (!ReadHostFile(args[0], data) || data.empty()) {
        std::fprintf(stderr, "qvdata packed-block: cannot read %s (or it is empty)\n", args[0].c_str());
        return 1;
    }
    if (!WriteHostFile(args[1], BuildPackedBlock(data))) {
        std::fprintf(stderr, "qvdata packed-block: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int InitIni(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: qvdata init-ini OUT [KEY=VALUE]...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> settings;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c"; an empty key is
        // allowed.
        std::size_t equals = args[i].find('=');
        std::string key, value;
        if (equals == std::string::npos || !Utf8ToSjis(args[i].substr(0, equals), key) ||
            !Utf8ToSjis(args[i].substr(equals + 1), value)) {
            std::fprintf(stderr, "qvdata init-ini: bad setting %s\n", args[i].c_str());
            return 2;
        }
        settings.emplace_back(key, value);
    }
    std::error_code ec;
    fs::path out(args[0]);
    // Errors creating the folders are ignored here and show up as a failed write.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    if (!WriteHostFile(args[0], ToBytes(BuildInitIni(settings)))) {
        std::fprintf(stderr, "qvdata init-ini: cannot write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("pak-archive", "DIR OUT.pak", "write every file under DIR into an updater .pak archive", PakArchive);
QVDATA_COMMAND("pak-single", "IN TARGET", "write IN as the single updater .pak file that replaces TARGET", PakSingle);
QVDATA_COMMAND("packed-block", "IN OUT", "write IN as one packed block of the updater", PackedBlock);
QVDATA_COMMAND("init-ini", "OUT [KEY=VALUE]...", "write the updater's settings file (key,value lines)", InitIni);
