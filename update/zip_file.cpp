/*
 * Locates and reads members of the two packed formats laid out in zip_file.h.
 * CZipArchiveFile::_Load walks up from a full path to the nearest "<ancestor>.pak", scans its
 * index for the member's lowered name and unmasks the entry's offset and size with PackedNameMask.
 * CZipSingleFile::_Load opens the one-member file that GetSinglePath names and checks its stored
 * name against the wanted file name. Both hand the region to LoadBlock, which reads it and unpacks
 * it through the class's CZlibBlock, then pass the unpacked bytes to _SetContent; Release empties
 * that block again.
 */
#include "update/zip_file.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/files.h"
#include "update/debug_print.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/raw_file.h"

namespace trevlin {

namespace {

constexpr char kArchiveMagic[] = "CHZURCHC1T";
constexpr char kSingleMagic[] = "WWJLSINT9U";
constexpr std::uint32_t kMaxName = 260;

// Little-endian: the bytes 01 02 00 00 give 0x201, that is 513.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// True only for an existing entry that is not a directory; the search handle is closed before the
// attributes are read from the copied data.
bool IsFile(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads the block [offset, offset + size) of file into block and unpacks it.
// The block must lie inside the file.
bool LoadBlock(CRawFile& file, std::uint32_t offset, std::uint32_t size, CZlibBlock& block, const char* where,
               const std::string& full, bool& memoryFailed) {
    memoryFailed = false;
    std::uint32_t fileSize = file.GetSize();
    // Checking offset against fileSize first keeps fileSize - offset from wrapping, and the 5-byte
    // minimum matches the one Unpack demands.
    if (fileSize == 0xFFFFFFFF || offset > fileSize || size < 5 || size > fileSize - offset) return false;
    // Seek takes a signed 32-bit offset, so larger offsets are refused rather than cast to
    // negatives.
    if (offset > 0x7FFFFFFF || !file.Seek(static_cast<std::int32_t>(offset), 0)) return false;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size) + 8);
    } catch (const std::bad_alloc&) {
        DebugPrint("%s[%s][src_size:%ubyte]", Sjis(where).c_str(), full.c_str(), size);
        // Set only when the buffer cannot be allocated, so a caller can tell that apart from a
        // short or corrupt file.
        memoryFailed = true;
        return false;
    }
    if (file.Read(bytes.data(), size, 1) != 1) return false;
    // Unpack unscrambles this buffer in place, and the buffer lives only until this function
    // returns.
    block.SetInput(bytes.data(), size);
    return block.Unpack();
}

}  // namespace

std::uint32_t PackedNameMask(const std::string& name) {
    std::uint32_t sum = 0;
    // Each byte counts as a signed 8-bit value: "ab" gives 97 + 98 = 195, while "a" followed by
    // the byte 0xE9 gives 97 - 23 = 74.
    for (char c : name) sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return sum;
}

bool CZipArchiveFile::FindArchive(const std::string& full, std::string& archive, std::string& member,
                                  const char* extension) {
    std::string candidate = full;
    for (;;) {
        // With "D:\game\data\bgm\a.ogg", when GetParentFolder drops the last component, the first
        // try is "D:\game\data\bgm.pak"; if that is absent, the next parent comes from that
        // archive path, so "D:\game\data.pak" follows, with member "bgm\a.ogg".
        std::string parent = GetParentFolder(candidate);
        // A bare drive ("Z:") holds no folder to pack.
        if (parent == candidate || parent.empty() || parent.back() == ':') return false;
        archive = parent + extension;
        if (IsFile(archive)) {
            // The member skips the parent and its separator; a path that is the folder itself
            // gives an empty member.
            member = full.size() > parent.size() + 1 ? full.substr(parent.size() + 1) : std::string();
            return true;
        }
        candidate = archive;
    }
}

bool CZipArchiveFile::HasArchive(const std::string& full) {
    std::string archive, member;
    return FindArchive(full, archive, member);
}

int CZipArchiveFile::_Load(const std::string& full) {
    std::string archivePath, member;
    // 0 covers every case where no archive applies: none found, not openable, or the wrong magic.
    // -1 is kept for an archive that is damaged or lacks the member.
    if (!FindArchive(full, archivePath, member)) return 0;
    CRawFile archive;
    if (archive.Open(archivePath) != 1) return 0;
    // Normalised to backslashes, single separators and lower case; memberSlash lets stored names
    // that use forward slashes match too.
    member = ToLowerPath(CollapseBackslashes(SlashToBackslash(member)));
    const std::string memberSlash = BackslashToSlash(member);
    std::uint8_t head[14];
    if (archive.Read(head, 14, 1) != 1 || std::memcmp(head, kArchiveMagic, 10) != 0) return 0;
    const std::uint32_t fileSize = archive.GetSize();
    const std::uint32_t indexSize = U32(head + 10);
    // The index must lie in the file.
    if (fileSize == 0xFFFFFFFF || indexSize > fileSize - 14) return -1;
    std::vector<std::uint8_t> index(indexSize);
    if (indexSize > 0 && archive.Read(index.data(), indexSize, 1) != 1) return -1;

    std::size_t at = 0;
    for (;;) {
        // Running out of index, or reaching the entry with nameLength 0 that ends it, without a
        // match also yields -1.
        if (index.size() - at < 4) return -1;
        std::uint32_t nameLength = U32(&index[at]);
        if (nameLength == 0) return -1;
        // A name of 1 to 260 bytes with its NUL, and the whole entry in the index.
        if (nameLength > kMaxName || index.size() - at - 4 < static_cast<std::size_t>(nameLength) + 8) return -1;
        const char* stored = reinterpret_cast<const char*>(&index[at + 4]);
        std::size_t length = strnlen(stored, nameLength);
        // No NUL inside the stated length means the entry is malformed.
        if (length == nameLength) return -1;
        std::string name(stored, length);
        std::string lowered = ToLowerPath(name);
        if (lowered == member || lowered == memberSlash) {
            std::uint32_t mask = PackedNameMask(name);
            // The mask comes from the name as stored, before lowering, so case changes in the
            // stored name change the key.
            std::uint32_t offset = U32(&index[at + 4 + nameLength]) ^ mask;
            std::uint32_t size = U32(&index[at + 8 + nameLength]) ^ mask;
            bool memoryFailed = false;
            if (!LoadBlock(archive, offset, size, m_Block, "CZipArchiveFile::_Load() メモリ割り当てに失敗！", full,
                           memoryFailed)) {
                m_Block.ClearUnpacked();
                return -1;
            }
            // The content points into m_Block's unpacked buffer, which stays held until Release
            // clears it.
            _SetContent(m_Block.GetUnpacked(), m_Block.GetUnpackedLength());
            return 1;
        }
        at += 4 + static_cast<std::size_t>(nameLength) + 8;
    }
}

void CZipArchiveFile::Release() { m_Block.ClearUnpacked(); }

std::string CZipSingleFile::GetSinglePath(const std::string& full) {
    std::string folder, file, base, extension;
    SplitDirectory(full, folder, file);
    SplitFileName(file, base, extension);
    std::string codes;
    // The extension bytes o, g, g give "111103103", so "bgm" with that extension becomes
    // "bgm111103103.pak" in the same folder.
    for (char c : extension) codes += FormatString("%d", static_cast<int>(static_cast<signed char>(c)));
    return CollapseBackslashes(folder + "\\" + base + codes + ".pak");
}

std::string CZipSingleFile::ReadStoredName(const std::string& path) {
    CRawFile file;
    if (file.Open(path) != 1) return {};
    std::uint8_t head[14];
    if (file.Read(head, 14, 1) != 1 || std::memcmp(head, kSingleMagic, 10) != 0) return {};
    std::uint32_t nameLength = U32(head + 10);
    if (nameLength == 0 || nameLength > kMaxName) return {};
    char name[kMaxName];
    // nameLength is at most kMaxName here, so the read fits the array; strnlen stops at the NUL or
    // at nameLength.
    if (file.Read(name, nameLength, 1) != 1) return {};
    return std::string(name, strnlen(name, nameLength));
}

bool CZipSingleFile::Recognise(const std::string& full) {
    std::string path = GetSinglePath(full);
    if (!IsFile(path)) return false;
    std::string folder, file;
    SplitDirectory(full, folder, file);
    std::string stored = ReadStoredName(path);
    // An unreadable or empty stored name never matches.
    return !stored.empty() && ToLowerPath(stored) == ToLowerPath(file);
}

int CZipSingleFile::_Load(const std::string& full) {
    CRawFile file;
    if (file.Open(GetSinglePath(full)) != 1) return 0;
    std::uint8_t head[14];
    if (file.Read(head, 14, 1) != 1 || std::memcmp(head, kSingleMagic, 10) != 0) return 0;
    std::uint32_t nameLength = U32(head + 10);
    // Unlike the archive reader, every failure in the single format returns 0, including a bad
    // block.
    if (nameLength == 0 || nameLength > kMaxName) return 0;
    std::uint8_t entry[kMaxName + 8];
    if (file.Read(entry, nameLength + 8, 1) != 1) return 0;
    std::string name(reinterpret_cast<const char*>(entry), strnlen(reinterpret_cast<const char*>(entry), nameLength));
    std::string folder, wanted;
    SplitDirectory(full, folder, wanted);
    if (ToLowerPath(name) != ToLowerPath(wanted)) return 0;
    std::uint32_t mask = PackedNameMask(name);
    // The offset and size follow the name directly, at entry + nameLength and entry + nameLength +
    // 4.
    std::uint32_t offset = U32(entry + nameLength) ^ mask;
    std::uint32_t size = U32(entry + nameLength + 4) ^ mask;
    bool memoryFailed = false;
    if (!LoadBlock(file, offset, size, m_Block, "CZipSingleFile::_Load() メモリ割り当てに失敗！", full, memoryFailed)) {
        m_Block.ClearUnpacked();
        return 0;
    }
    _SetContent(m_Block.GetUnpacked(), m_Block.GetUnpackedLength());
    return 1;
}

void CZipSingleFile::Release() { m_Block.ClearUnpacked(); }

}  // namespace trevlin
