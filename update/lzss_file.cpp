/*
 * Loads one member of a .dat archive, or a single .dat file, into memory decoded. Both loaders
 * find the packed bytes and check the stored sizes with PlausibleSizes. ReadAndDecode then reads
 * the bytes and decodes them into m_Content, and only on success is the content passed to
 * _SetContent. A missing archive or file returns 0. Read and decode failures are shown in a
 * message box as well as in the debug output.
 */
#include "update/lzss_file.h"

#include <cstring>
#include <new>

#include "platform/dialogs.h"
#include "update/debug_print.h"
#include "update/format.h"
#include "update/lzss_codec.h"
#include "update/path_utility.h"
#include "update/raw_file.h"
#include "update/zip_file.h"

namespace trevlin {

namespace {

constexpr std::uint32_t kDatMask = 0x00B5E3D7;
constexpr std::uint32_t kEntrySize = 140;
constexpr std::uint32_t kNameSize = 128;

// Little-endian: the bytes 01 02 00 00 give 0x201.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr const char* kReadErrorText =
    "[ReadError]\nファイルの読み込みに失敗しました。データ破損の可能性があります。\n"
    "お手数ですが、一旦ゲームを終了して頂き、再度ゲームのインストールを行って下さい。\n[%s]";
constexpr const char* kDecodeErrorText =
    "[DecodeError]\nファイルの読み込みに失敗しました。データ破損の可能性があります。\n"
    "お手数ですが、一旦ゲームを終了して頂き、再度ゲームのインストールを行って下さい。\n[%s]";

// The user text is formatted with the full name and shown in a message box; the short line goes
// only to debug output.
void ReportBroken(const char* userText, const std::string& where, const char* line, const std::string& full) {
    std::string text = FormatString(Sjis(userText).c_str(), full.c_str());
    DebugPrint("%s%s[%s]", where.c_str(), Sjis(line).c_str(), full.c_str());
    MessageBoxA(nullptr, text.c_str(), Sjis("ゲーム内部エラー").c_str(), MB_ICONERROR);
}

// Reads packed bytes at the position and decodes them into content (unpacked
// bytes). failure: the result for a broken member.
int ReadAndDecode(CRawFile& file, std::uint32_t packed, std::uint32_t unpacked, std::vector<std::uint8_t>& content,
                  const std::string& where, const std::string& full, int failure) {
    std::vector<std::uint8_t> source;
    try {
        source.resize(static_cast<std::size_t>(packed) + 8);
        content.assign(static_cast<std::size_t>(unpacked) + 8, 0);
    } catch (const std::bad_alloc&) {
        DebugPrint("%s%s[%s][src_size:%ubyte][dst_size:%ubyte]", where.c_str(), Sjis("メモリ割り当てに失敗！").c_str(),
                   full.c_str(), packed, unpacked);
        content.clear();
        return failure;
    }
    // With packed 0 nothing is read. A nonzero unpacked size then meets an empty source, for which
    // Decode returns 0, and is reported as a decode error.
    if (packed > 0 && file.Read(source.data(), packed, 1) != 1) {
        ReportBroken(kReadErrorText, where, "データ読み込みに失敗！(データ破損の可能性あり)", full);
        content.clear();
        return failure;
    }
    CLzssCodec codec;
    // With unpacked 0 decoding is skipped and the call succeeds; content holds only its 8 zeroed
    // spare bytes.
    if (unpacked > 0 && codec.Decode(source.data(), packed, content.data(), unpacked) != static_cast<int>(unpacked)) {
        ReportBroken(kDecodeErrorText, where, "decodeに失敗！(データ破損の可能性あり)", full);
        content.clear();
        return failure;
    }
    return 1;
}

// An LZSS stream gives at most 18 bytes per 2-byte pair and a flag byte per
// eight items: never more than 9 bytes per stored byte, with room for a short one.
bool PlausibleSizes(std::uint32_t packed, std::uint32_t unpacked) {
    // Example: packed 2 allows at most 9 * 2 + 144 = 162 unpacked bytes.
    return static_cast<std::uint64_t>(unpacked) <= 9ull * packed + 144;
}

}  // namespace

int CLZSSArchiveFile::_OpenDatFile(const std::string& full) {
    std::string archivePath, member;
    if (!CZipArchiveFile::FindArchive(full, archivePath, member, ".dat")) return 0;
    CRawFile archive;
    if (archive.Open(archivePath) != 1) return 0;
    member = ToLowerPath(CollapseBackslashes(SlashToBackslash(member)));
    const std::string memberSlash = BackslashToSlash(member);
    const std::uint32_t fileSize = archive.GetSize();
    std::uint8_t entry[kEntrySize];
    for (;;) {
        // Reaching the end of the file before a matching entry gives -1.
        if (archive.Read(entry, kEntrySize, 1) != 1) return -1;
        std::uint32_t a = U32(entry + kNameSize), b = U32(entry + kNameSize + 4), c = U32(entry + kNameSize + 8);
        if (a == 0 && b == 0 && c == 0) return -1;
        // The name within its 128 bytes, NUL or not.
        std::string name(reinterpret_cast<const char*>(entry), strnlen(reinterpret_cast<const char*>(entry), kNameSize));
        // Only the requested name is lowered and tried with both separators; stored names are
        // compared exactly as they are.
        if (name != member && name != memberSlash) continue;
        std::uint32_t unpacked = a ^ kDatMask, packed = b ^ kDatMask, offset = c ^ kDatMask;
        // The member must lie wholly inside the file, and its offset must fit the signed 32-bit
        // seek.
        if (fileSize == 0xFFFFFFFF || offset > fileSize || packed > fileSize - offset ||
            !PlausibleSizes(packed, unpacked) || offset > 0x7FFFFFFF || !archive.Seek(static_cast<std::int32_t>(offset), 0))
            return -1;
        // The archive reports a broken member as -1, while the single file passes 0.
        int result = ReadAndDecode(archive, packed, unpacked, m_Content, "CLZSSArchiveFile::_OpenDatFile() ", full, -1);
        if (result == 1) _SetContent(m_Content.data(), unpacked);
        return result;
    }
}

int CLZSSSingleFile::_OpenDatFile(const std::string& full) {
    CRawFile file;
    if (file.Open(full + ".dat") != 1) return 0;
    const std::uint32_t total = file.GetSize();
    std::uint8_t head[4];
    if (total == 0xFFFFFFFF || file.Read(head, 4, 1) != 1) {
        DebugPrint("%s[%s]",
                   Sjis("CLZSSSingleFile::_OpenDatFile() ファイルヘッダの読み込みに失敗！(データファイル形式が違う可能性あり)")
                       .c_str(),
                   full.c_str());
        return 0;
    }
    // Everything after the 4-byte header is taken as the stream.
    std::uint32_t unpacked = U32(head), packed = total - 4;
    if (!PlausibleSizes(packed, unpacked)) return 0;
    int result = ReadAndDecode(file, packed, unpacked, m_Content, "CLZSSSingleFile::_OpenDatFile() ", full, 0);
    if (result == 1) _SetContent(m_Content.data(), unpacked);
    return result;
}

}  // namespace trevlin
