// The folder-archive directory reader and member loader, and the single
// compressed file, on any bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/comp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryFile archive;
    archive.Assign(bytes);

    // The names the directory holds (the first few) and a few it may not.
    std::vector<std::string> names = {"a.bmp", "sub\\b.txt", "SUB/B.TXT", std::string(127, 'n')};
    for (std::size_t at = 0; at + kArchiveEntrySize <= size && names.size() < 8; at += kArchiveEntrySize) {
        const char* name = reinterpret_cast<const char*>(data + at);
        names.emplace_back(name, strnlen(name, kArchiveNameSize));
    }
    CArchiveDirectory directory;
    directory.Read(archive);
    for (const auto& name : names) {
        CCompFile member;
        if (member.LoadMemberFrom(archive, name)) {
            std::vector<std::uint8_t> out(static_cast<std::size_t>(member.GetSize()));
            if (member.Read(out.data(), 1, out.size()) != out.size()) __builtin_trap();
        }
        directory.Find(name, name);
    }
    CCompOnceFile once;
    if (once.LoadFrom(archive)) {
        std::uint8_t byte;
        once.Seek(-1, 2);
        once.Read(&byte, 1, 1);
    }
    return 0;
}
