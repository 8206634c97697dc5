// The updater's packed-file readers on any file: the first byte chooses the
// form (".pak" archive, single ".pak" file, ".dat" archive, single ".dat"
// file), the rest is the file. Every member that opens must read back exactly
// its size, in pieces and whole.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/update_fuzz_kit.h"
#include "update/compress_file.h"
#include "update/file.h"
#include "update/lzss_file.h"
#include "update/zip_file.h"

namespace {

void ReadBack(trevlin::CFileBase& file) {
    const std::uint32_t size = file.GetSize();
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(size) + 1);
    if (size && file.Read(whole.data(), 1, size) != size) __builtin_trap();
    if (file.Read(whole.data(), 1, 1) != 0) __builtin_trap();
    // Items of 3 bytes from the start: the last partial item is copied but not counted.
    if (!file.Rewind()) __builtin_trap();
    std::uint8_t piece[3];
    std::uint32_t read = 0;
    while (file.Read(piece, 3, 1) == 1) read += 3;
    if (read != size / 3 * 3) __builtin_trap();
    // Positions outside the content read nothing.
    if (!file.Seek(1, 2) || file.Read(piece, 1, 1) != 0) __builtin_trap();
    if (!file.Seek(-1, 0) || file.Read(piece, 1, 1) != 0) __builtin_trap();
}

void OpenFront(const std::string& name) {
    trevlin::CFile file;
    if (file.Open(name) == 1) ReadBack(file);
}

template <typename Reader>
void OpenDirect(const std::string& name) {
    Reader reader;
    if (reader.Open(name) == 1) ReadBack(reader);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    update_fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using update_fuzz::Engine;
    const std::uint8_t* file = data + 1;
    const std::size_t length = size - 1;
    switch (data[0] % 4) {
        case 0:
            update_fuzz::Put("p.pak", file, length);
            OpenFront(Engine("p/a.bmp"));
            OpenFront(Engine("p/sub/b.txt"));
            break;
        case 1:
            update_fuzz::Put("bg/Img667780.pak", file, length);
            trevlin::CZipSingleFile::ReadStoredName(Engine("bg/Img667780.pak"));
            OpenFront(Engine("bg/Img.BMP"));
            break;
        case 2:
            update_fuzz::Put("d.dat", file, length);
            OpenDirect<trevlin::CLZSSArchiveFile>(Engine("d/a.bmp"));
            OpenDirect<trevlin::CLZSSArchiveFile>(Engine("d/sub/b.txt"));
            break;
        default:
            update_fuzz::Put("s.txt.dat", file, length);
            OpenDirect<trevlin::CLZSSSingleFile>(Engine("s.txt"));
            break;
    }
    update_fuzz::Forget();
    return 0;
}
