// The tool's file front over plain files, ".pak" archives and single files,
// ".dat" files and CD-ROM drives. Every packed fixture is assembled here byte
// by byte, with zlib itself for the blocks.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_drives.h"
#include "tests/update/update_kit.h"
#include "update/application.h"
#include "update/file.h"
#include "update/lzss_file.h"

using namespace update_kit;
using trevlin::CFile;

namespace {

// Four-byte form of v through the kit's PutU32; every length, offset and size field in these
// fixtures goes through it.
std::string U32(std::uint32_t v) {
    std::string out;
    PutU32(out, v);
    return out;
}

// Sums the name's bytes as signed chars, so a byte of 0x80 or above subtracts, and the total wraps
// in 32 bits. For example, "m" gives 109, while a byte 0x90 adds -112. Archives XOR each entry's
// offset and size with this sum.
std::uint32_t Mask(const std::string& name) {
    std::uint32_t sum = 0;
    for (char c : name) sum += static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(c)));
    return sum;
}

// zlib stream, length trailer, head XORed with (L >> 3) & 0xFF shifted left 3 per byte.
std::string Block(const std::string& data) {
    // Sized by compressBound, so a level-9 stream of any input fits; the trailer is appended to
    // the string afterwards.
    std::vector<Bytef> out(compressBound(data.size()) + 4);
    uLongf length = out.size();
    compress2(out.data(), &length, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
    std::string block(reinterpret_cast<char*>(out.data()), length);
    // The uncompressed length follows the zlib stream inside the block, so a block is never
    // shorter than the stream plus four bytes.
    block += U32(static_cast<std::uint32_t>(data.size()));
    // The key is the whole block size divided by 8, cut to one byte. After three shifts of 3 bits
    // it is zero, so only the first three bytes ever change. For example, a 20-byte block gives
    // keys 2, 16, 128 and then 0.
    auto key = static_cast<std::uint8_t>(block.size() >> 3);
    for (std::size_t i = 0; i < block.size() && i < 32; ++i, key = static_cast<std::uint8_t>(key << 3))
        block[i] = static_cast<char>(block[i] ^ key);
    return block;
}

// One archive entry: the name the index stores and the bytes its block unpacks to.
struct Member {
    std::string name, data;
};

// Lays out a 10-byte magic and a 4-byte index size, then the index and all blocks in member order.
// Each index entry holds the name length with its NUL, the name, the NUL, and the masked offset
// and size. A zero length closes the index.
std::string Archive(const std::vector<Member>& members) {
    std::string index;
    // The 4 counts the closing zero length; each entry adds its length field, name, NUL and the
    // two masked words.
    std::size_t indexSize = 4;
    for (const auto& m : members) indexSize += 4 + m.name.size() + 1 + 8;
    // Offsets count from the start of the file: 10 magic bytes plus the 4-byte size field come
    // before the index. With the single member "m", indexSize is 4 + 14 = 18, so its block starts
    // at 32.
    std::uint32_t offset = static_cast<std::uint32_t>(14 + indexSize);
    std::string blocks;
    for (const auto& m : members) {
        std::string block = Block(m.data);
        std::uint32_t mask = Mask(m.name);
        // Both the offset and the size are XORed with the same name sum, so a reader must know the
        // name to locate the block.
        index += U32(static_cast<std::uint32_t>(m.name.size() + 1)) + m.name + '\0' + U32(offset ^ mask) +
                 U32(static_cast<std::uint32_t>(block.size()) ^ mask);
        offset += static_cast<std::uint32_t>(block.size());
        blocks += block;
    }
    index += U32(0);
    return "CHZURCHC1T" + U32(static_cast<std::uint32_t>(index.size())) + index + blocks;
}

// A single-file archive has its own magic, one name, the two masked words and the block right
// after them.
std::string Single(const std::string& name, const std::string& data) {
    std::string head = "WWJLSINT9U" + U32(static_cast<std::uint32_t>(name.size() + 1)) + name + '\0';
    std::string block = Block(data);
    // The block follows the 8 bytes of the two masked words. For "img.bmp", the head is 10 + 4 + 8
    // = 22 bytes, so the offset is 30.
    std::uint32_t offset = static_cast<std::uint32_t>(head.size() + 8), mask = Mask(name);
    return head + U32(offset ^ mask) + U32(static_cast<std::uint32_t>(block.size()) ^ mask) + block;
}

// LZSS of literals only: a 0xFF flag before every eight bytes.
std::string Literals(const std::string& data) {
    std::string out;
    // The last group may be shorter than eight bytes. "lzss data!" (10 bytes) becomes 0xFF, 8
    // bytes, 0xFF, 2 bytes: 12 bytes in all.
    for (std::size_t i = 0; i < data.size(); i += 8) out += '\xFF' + data.substr(i, 8);
    return out;
}

// Reads through the file front, returning the whole content, or a marker when Open does not return
// 1 or fewer bytes arrive. An empty file skips Read.
std::string Read(const std::string& name) {
    CFile file;
    if (file.Open(name) != 1) return "<not found>";
    std::string out(file.GetSize(), '\0');
    if (!out.empty() && file.Read(out.data(), 1, static_cast<std::uint32_t>(out.size())) != out.size())
        return "<short>";
    return out;
}

}  // namespace

TEST(UpdateFileLayer, PlainArchiveAndSingleFiles) {
    CUpdateFolder folder;
    const std::string japanese = Sjis("表/図.txt");  // bytes of 0x80 and above: a negative mask sum
    folder.WriteFile("plain.txt", "plain");
    // An archive stands for the folder of its name: the member "Sub\C.TXT" of a/b.pak is asked for
    // as a\b\sub\c.txt.
    folder.WriteFile("a/b.pak", Archive({{"other.txt", "o"}, {"Sub\\C.TXT", "member"}, {japanese, "kanji"}}));
    folder.WriteFile("a.pak", Archive({{"b\\d.txt", "higher"}, {"x.txt", "x"}}));
    // The file is asked for as bg\Img.BMP, so the archive's file name is the base name followed by
    // the decimal codes of the extension's letters.
    folder.WriteFile("bg/Img667780.pak", Single("img.bmp", "picture"));
    // Asked for as "data\readme" with no extension, so it is found as readme.pak.
    folder.WriteFile("data/readme.pak", Single("README", "text"));
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"plain.txt", "plain"},
        {"a\\b\\sub\\c.txt", "member"},      // names ignore ASCII case
        {"a/b/Sub/C.TXT", "member"},
        {"a\\b\\" + japanese, "kanji"},
        {"a\\b\\d.txt", "<not found>"},      // the nearest archive wins
        {"a\\x.txt", "x"},
        {"bg\\Img.BMP", "picture"},          // codes of "BMP": 66 77 80
        {"bg\\img.bmp", "<not found>"},      // codes of "bmp" name another file
        {"data\\readme", "text"},
        {folder.Engine("a/b/Sub/C.TXT"), "member"},
    };
    // The asked name is streamed with a failure, so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(Read(c.name), c.expected) << c.name;
}

TEST(UpdateFileLayer, MemoryFilesReadWhatRemains) {
    CUpdateFolder folder;
    folder.WriteFile("p.pak", Archive({{"f", "0123456789"}}));
    CFile file;
    // The member f of p.pak is opened as p\f and served from memory.
    ASSERT_EQ(file.Open("p\\f"), 1);
    char buffer[16] = {};
    // Origin 0 counts from the start.
    ASSERT_TRUE(file.Seek(5, 0));
    EXPECT_EQ(file.Read(buffer, 4, 3), 1u);  // 5 bytes copied: one whole item
    EXPECT_EQ(std::string(buffer, 5), "56789");
    // At the end, a read gives 0 items.
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    // Origin 2 places the position at the end, as Tell then reports 10.
    ASSERT_TRUE(file.Seek(0, 2));
    EXPECT_EQ(file.Tell(), 10u);
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    ASSERT_TRUE(file.Seek(-20, 1));  // outside: not clamped, nothing read
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    // Origin 3 is refused.
    EXPECT_FALSE(file.Seek(0, 3));
    // A member read from an archive takes no writes.
    EXPECT_EQ(file.Write("x", 1, 1), 0u);
    EXPECT_EQ(file.Read(buffer, 0x10000, 0x10000), 0u);  // the product in 64 bits
    ASSERT_TRUE(file.Rewind());
    // 65536 × 65537 is over 32 bits. The 10 remaining bytes are still copied, but no whole item of
    // 65536 bytes fits, so 0 is counted.
    EXPECT_EQ(file.Read(buffer, 0x10000, 0x10001), 0u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST(UpdateFileLayer, BrokenArchivesFailTheirMembers) {
    const std::string good = Archive({{"m", "data"}});
    // Length field 4, "m" with its NUL 2, two masked words 8, closing zero 4: the 18 that Archive
    // computes for this member.
    const std::uint32_t indexSize = 4 + 2 + 8 + 4;
    // Copies the good archive with bytes overwritten at an offset. Offset 10 is the index size, 14
    // the first name length, and 14 + 4 + 2 + 4 = 24 the masked block size.
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string out = good;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"index beyond the file", with(10, U32(1000))},
        {"index that begins with zero", with(14, U32(0))},
        {"name longer than 260", with(14, U32(261))},
        {"name without its NUL", with(14, U32(1))},
        {"entry beyond the index", with(10, U32(indexSize - 6))},
        {"block beyond the file", with(14 + 4 + 2 + 4, U32(0xFFFF ^ Mask("m")))},
        {"block under five bytes", with(14 + 4 + 2 + 4, U32(4 ^ Mask("m")))},
        {"corrupt block", good.substr(0, good.size() - 8) + std::string(8, '\x55')},
        {"wrong magic", with(0, "X")},
    };
    // Each case first reads the good archive from a fresh folder. It then rewrites the same file,
    // so the failure shows that the new bytes are read anew and not taken from the earlier open.
    for (const auto& c : cases) {
        CUpdateFolder folder;
        folder.WriteFile("p.pak", good);
        ASSERT_EQ(Read("p\\m"), "data");
        folder.WriteFile("p.pak", c.bytes);
        EXPECT_EQ(Read("p\\m"), "<not found>") << c.what;
    }
}

TEST(UpdateFileLayer, DatArchivesAndSingleFiles) {
    CUpdateFolder folder;
    // A 128-byte name padded with NULs, then the unpacked size, packed size and offset, each XORed
    // with the same constant: 140 bytes an entry.
    auto entry = [](const std::string& name, std::uint32_t unpacked, std::uint32_t packed, std::uint32_t offset) {
        std::string e = name;
        e.resize(128, '\0');
        return e + U32(unpacked ^ 0x00B5E3D7) + U32(packed ^ 0x00B5E3D7) + U32(offset ^ 0x00B5E3D7);
    };
    const std::string stream = Literals("lzss data!");
    // Two entries take 280 bytes, so the stream sits at offset 280. The second entry's fields XOR
    // back to zero under an empty name and close the table.
    std::string dat = entry("se\\hit.wav", 10, static_cast<std::uint32_t>(stream.size()), 280) +
                      entry("", 0x00B5E3D7, 0x00B5E3D7, 0x00B5E3D7) + stream;
    folder.WriteFile("d.dat", dat);
    // A single ".dat" is a plain 4-byte unpacked size followed by the stream, with no XOR.
    folder.WriteFile("s.txt.dat", U32(10) + stream);
    // The file front chooses plain files and ".pak" only; the ".dat" readers are
    // reached directly.
    trevlin::CLZSSArchiveFile archive;
    // The member "se\hit.wav" of d.dat is asked for as d/se/hit.wav.
    EXPECT_EQ(archive.Open(folder.Engine("d/se/hit.wav")), 1);
    char buffer[16] = {};
    // Sixteen bytes are asked for, and only the 10 unpacked ones come back.
    EXPECT_EQ(archive.Read(buffer, 1, 16), 10u);
    EXPECT_EQ(std::string(buffer, 10), "lzss data!");
    EXPECT_EQ(archive.Open(folder.Engine("d/se/miss.wav")), -1);
    trevlin::CLZSSSingleFile single;
    EXPECT_EQ(single.Open(folder.Engine("s.txt")), 1);
    EXPECT_EQ(single.GetSize(), 10u);

    // A stream one byte short is a decode error the user is told of.
    GetHeadlessBackend()->ScriptMessageBox(IDOK);
    // The header now claims 11 bytes where the stream unpacks to 10.
    folder.WriteFile("s.txt.dat", U32(11) + stream);
    // A decode failure returns 0, unlike the -1 of a member not found.
    EXPECT_EQ(single.Open(folder.Engine("s.txt")), 0);
    auto boxes = GetHeadlessBackend()->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(boxes[0].caption), "ゲーム内部エラー");
    // rfind at position 0 checks that the text begins with the tag.
    EXPECT_EQ(SjisToUtf8(boxes[0].text).rfind("[DecodeError]\n", 0), 0u);
    // Sizes no LZSS stream can give are refused before anything is allocated.
    folder.WriteFile("s.txt.dat", U32(0xFFFFFFF0) + stream);
    EXPECT_EQ(single.Open(folder.Engine("s.txt")), 0);
}

TEST(UpdateFileLayer, RelativeNamesFoundNowhereAreLookedForOnCdromDrives) {
    CUpdateFolder folder;
    CHeadlessDrives* drives = GetHeadlessDrives();
    ASSERT_NE(drives, nullptr);
    // The drives and the remembered disc search are reset at both ends, so no other test sees
    // these scripted drives.
    drives->Reset();
    trevlin::ResetDiscSearch();
    folder.WriteFile("discE/gamedata/cfg/init.ini", "from E");
    folder.WriteFile("discF/gamedata/cfg/other.ini", "from F");
    drives->ScriptDrive('E', DRIVE_CDROM, folder.GetPath() + "/discE");
    drives->ScriptDrive('F', DRIVE_CDROM, folder.GetPath() + "/discF");
    folder.WriteFile("work/keep", "");
    // The names are not found under the work folder, so the lookup falls to the discs under their
    // gamedata folder.
    std::filesystem::current_path(folder.GetPath() + "/work");
    EXPECT_EQ(Read("cfg\\init.ini"), "from E");
    EXPECT_EQ(Read("cfg\\other.ini"), "from F");
    EXPECT_EQ(Read("cfg\\init.ini"), "from E");  // from F on, wrapping round
    int queries = drives->GetTypeQueries();
    // One type query for each of the 26 drive letters, made on the first search only.
    EXPECT_EQ(queries, 26);  // the table is read once
    EXPECT_EQ(Read(folder.Engine("cfg/init.ini")), "<not found>");  // absolute: no disc is asked
    EXPECT_EQ(drives->GetTypeQueries(), queries);
    {
        // The settings name another folder on the discs.
        folder.WriteFile("work/cfg/init.ini", "DiskDirectory,other\r\n");
        // Building the application reads cfg\init.ini from the working folder, whose DiskDirectory
        // names "other" as the folder searched on the discs.
        trevlin::CApplication application(nullptr, nullptr, "trevlin", 1);
        std::filesystem::current_path(folder.GetPath() + "/work");
        // No disc holds an "other" folder, so the name is not found.
        EXPECT_EQ(Read("cfg\\other.ini"), "<not found>");
    }
    // Once the application is gone, the discs are searched under gamedata again.
    EXPECT_EQ(Read("cfg\\other.ini"), "from F");
    // Leaves the work folder before the test folder is removed.
    std::filesystem::current_path(folder.GetPath());
    drives->Reset();
    trevlin::ResetDiscSearch();
}

TEST(UpdateFileLayer, DatEntriesAreCheckedBeforeAnythingIsRead) {
    auto entry = [](const std::string& name, std::uint32_t unpacked, std::uint32_t packed, std::uint32_t offset) {
        // Names are cut to the 128 bytes an entry holds.
        std::string e = name.substr(0, 128);
        e.resize(128, '\0');
        return e + U32(unpacked ^ 0x00B5E3D7) + U32(packed ^ 0x00B5E3D7) + U32(offset ^ 0x00B5E3D7);
    };
    const std::string end = entry("", 0x00B5E3D7, 0x00B5E3D7, 0x00B5E3D7);
    const std::string stream = Literals("lzss data!");
    const auto packed = static_cast<std::uint32_t>(stream.size());
    const std::string full(128, 'n');  // fills its 128 bytes: no NUL
    struct Case {
        const char* what;
        std::string archive, member;
        int expected;
    };
    // For the 12-byte stream, 9 × 12 + 145 = 253 unpacked bytes are claimed. "No end entry" leaves
    // a 140-byte file with its one entry pointing at its own end.
    const Case cases[] = {
        {"a whole entry", entry("m", 10, packed, 280) + end + stream, "m", 1},
        {"a name of all 128 bytes", entry(full, 10, packed, 280) + end + stream, full, 1},
        {"a longer name is not cut to match", entry(full, 10, packed, 280) + end + stream, full + "x", -1},
        {"data beyond the file", entry("m", 10, packed + 1, 280) + end + stream, "m", -1},
        {"an offset beyond the file", entry("m", 10, packed, 0x7FFFFFF0) + end + stream, "m", -1},
        {"more than any stream of that size gives", entry("m", 9 * packed + 145, packed, 280) + end + stream, "m", -1},
        {"no end entry", entry("x", 10, packed, 140), "m", -1},
    };
    for (const auto& c : cases) {
        CUpdateFolder folder;  // a message box would fail the test: none is raised
        folder.WriteFile("d.dat", c.archive);
        trevlin::CLZSSArchiveFile archive;
        EXPECT_EQ(archive.Open(folder.Engine("d/" + c.member)), c.expected) << c.what;
        // The size is checked only where Open succeeds.
        if (c.expected == 1) {
            EXPECT_EQ(archive.GetSize(), 10u) << c.what;
        }
    }
}

TEST(UpdateFileLayer, PlainFilesReadWhatRemains) {
    CUpdateFolder folder;
    folder.WriteFile("f.bin", "0123456789");
    CFile file;
    ASSERT_EQ(file.Open(folder.Engine("f.bin")), 1);
    char buffer[16] = {};
    ASSERT_TRUE(file.Seek(5, 0));
    EXPECT_EQ(file.Read(buffer, 4, 3), 1u);  // 5 bytes copied: one whole item
    EXPECT_EQ(std::string(buffer, 5), "56789");
    // After reading to the end, Tell reports the whole 10 bytes.
    EXPECT_EQ(file.Tell(), 10u);
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    ASSERT_TRUE(file.Rewind());
    EXPECT_EQ(file.Read(buffer, 0x10000, 0x10001), 0u);  // over 4 GiB asked: only ever short
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_FALSE(file.Seek(0, 3));
    // A file never opened reads nothing, has size 0 and refuses to seek.
    CFile none;
    EXPECT_EQ(none.Read(buffer, 1, 1), 0u);
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_FALSE(none.Seek(0, 0));
}
