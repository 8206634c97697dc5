/*
 * Serves compressed data from memory. CMemoryFile holds decoded bytes with a read position, and
 * CCompOnceFile decodes a whole "<name>.dat". CCompFile walks up from a path to the nearest
 * "<folder>.dat", finds the member in that archive's directory and decodes its stream. Directories
 * of unchanged archives are kept in a process-wide cache guarded by a mutex. They are shared by
 * pointer, so a directory in use by a load stays alive even if the cache is cleared.
 */
#include "engine/comp_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/find_file.h"
#include "engine/lzss.h"
#include "engine/utility.h"
#include "platform/files.h"

namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads the stream of storedSize bytes and decodes it to decodedSize bytes
// (zero-filled where the stream ends early).
bool DecodeStream(CFileBase& file, std::uint64_t storedSize, std::uint64_t decodedSize,
                  std::vector<std::uint8_t>& out) {
    // The pair is refused when IsPlausibleDecodedSize rejects it, before any buffer is sized from
    // these numbers.
    if (!IsPlausibleDecodedSize(decodedSize, storedSize)) return false;
    std::vector<std::uint8_t> input(static_cast<std::size_t>(storedSize));
    std::size_t got = input.empty() ? 0 : file.Read(input.data(), 1, input.size());
    out.assign(static_cast<std::size_t>(decodedSize), 0);
    // The output is zeroed before decoding and the decoder is given only the got bytes, so a
    // stream cut short leaves zeros at the end.
    if (!out.empty()) CLzss::Decode(input.data(), got, out.data(), out.size());
    return true;
}

// Directories of archives that have not changed since they were read, by the
// archive's full engine path.
struct CachedDirectory {
    FileStamp stamp;
    std::shared_ptr<const CArchiveDirectory> directory;
};
constexpr std::size_t kMaxCachedDirectories = 16;
std::mutex g_DirectoryLock;
std::unordered_map<std::string, CachedDirectory> g_Directories;

}  // namespace

int CMemoryFile::Close() {
    m_Data.clear();
    m_Data.shrink_to_fit();
    m_Position = 0;
    return 0;
}

std::size_t CMemoryFile::Read(void* buffer, std::size_t itemSize, std::size_t count) {
    if (!buffer || itemSize == 0 || count == 0) return 0;
    std::size_t available = m_Position < m_Data.size() ? m_Data.size() - m_Position : 0;
    // itemSize x count may not fit in size_t; it only matters up to available.
    std::size_t n = count <= available / itemSize ? itemSize * count : available;
    if (n) std::memcpy(buffer, m_Data.data() + m_Position, n);
    m_Position += n;
    return n / itemSize;
}

bool CMemoryFile::Seek(long offset, int origin) {
    long long base = 0;
    switch (origin) {
        case 0: base = 0; break;
        case 1: base = static_cast<long long>(m_Position); break;
        case 2: base = static_cast<long long>(m_Data.size()); break;
        default: return false;
    }
    // Positions before 0 are refused; positions past the end are allowed, and reads from there
    // return 0.
    if (offset < 0 && base < -static_cast<long long>(offset)) return false;
    m_Position = static_cast<std::size_t>(base + offset);
    return true;
}

void CMemoryFile::Assign(std::vector<std::uint8_t> data) {
    m_Data = std::move(data);
    m_Position = 0;
}

int CCompOnceFile::Open(const std::string& name) {
    if (LoadFile(name + ".dat")) return 1;
    Close();
    return 0;
}

bool CCompOnceFile::LoadFile(const std::string& path) {
    CPlainFile file;
    if (file.Open(path) != 1) return false;
    return LoadFrom(file);
}

bool CCompOnceFile::LoadFrom(CFileBase& file) {
    Close();
    long length = file.GetSize();
    // At least the 4-byte decoded-size header is needed; the remaining length - 4 bytes are the
    // stream.
    if (length < 4) return false;
    file.Rewind();
    std::uint8_t header[4];
    if (file.Read(header, 1, 4) != 4) return false;
    std::vector<std::uint8_t> decoded;
    if (!DecodeStream(file, static_cast<std::uint64_t>(length) - 4, ReadLe32(header), decoded)) return false;
    Assign(std::move(decoded));
    return true;
}

bool CArchiveDirectory::Read(CFileBase& archive) {
    m_Entries.clear();
    m_FirstByName.clear();
    if (!archive.Seek(0, 0)) return false;
    constexpr std::size_t kBlock = 64;
    std::vector<std::uint8_t> block(kBlock * kArchiveEntrySize);
    for (;;) {
        std::size_t got = archive.Read(block.data(), kArchiveEntrySize, kBlock);
        for (std::size_t i = 0; i < got; ++i) {
            const std::uint8_t* record = block.data() + i * kArchiveEntrySize;
            std::uint32_t decoded = ReadLe32(record + 128);
            std::uint32_t stored = ReadLe32(record + 132);
            std::uint32_t offset = ReadLe32(record + 136);
            // The terminator is tested on the numbers as stored, before the mask is removed.
            if (decoded == 0 && stored == 0 && offset == 0) return true;
            CArchiveEntry entry;
            const char* name = reinterpret_cast<const char*>(record);
            entry.name.assign(name, strnlen(name, kArchiveNameSize));
            entry.decodedSize = decoded ^ kArchiveMask;
            entry.storedSize = stored ^ kArchiveMask;
            entry.offset = offset ^ kArchiveMask;
            // emplace leaves an existing name's index in place, so a repeated name resolves to its
            // first entry.
            m_FirstByName.emplace(entry.name, m_Entries.size());
            m_Entries.push_back(std::move(entry));
        }
        // A block shorter than 64 entries means the file ended without a terminator, which is
        // accepted as the directory's end.
        if (got < kBlock) return true;
    }
}

const CArchiveEntry* CArchiveDirectory::Find(const std::string& form1, const std::string& form2) const {
    std::size_t best = m_Entries.size();
    for (const std::string* form : {&form1, &form2}) {
        if (form->size() >= kArchiveNameSize) continue;
        auto it = m_FirstByName.find(*form);
        // Taking the smaller index lets the entry that comes first in the directory win when both
        // forms are present.
        if (it != m_FirstByName.end()) best = std::min(best, it->second);
    }
    return best < m_Entries.size() ? &m_Entries[best] : nullptr;
}

int CCompFile::Open(const std::string& name) {
    std::string archive, member;
    if (!FindArchive(name, archive, member)) return 0;
    if (LoadMember(archive, member)) return 1;
    Close();
    return -1;
}

bool CCompFile::FindArchive(const std::string& path, std::string& archiveOut, std::string& memberOut) {
    std::string full = GetFullPath(path);
    std::string folder;
    if (!GetParentPath(folder, path)) return false;
    for (;;) {
        // A bare drive ("Z:") is no folder of its own: the walk ends at the root.
        if (folder.size() == 2 && folder[1] == ':') return false;
        std::string candidate = folder + ".dat";
        if (CFindFile::Exists(candidate)) {
            archiveOut = candidate;
            // The member name is the full path with the folder and its separator cut off; a folder
            // of 12 characters drops the first 13.
            memberOut = full.size() > folder.size() + 1 ? full.substr(folder.size() + 1) : std::string();
            return true;
        }
        std::string parent;
        if (!GetParentPath(parent, folder)) return false;
        folder = parent;
    }
}

bool CCompFile::LoadMember(const std::string& archivePath, const std::string& memberName) {
    Close();
    CPlainFile file;
    if (file.Open(archivePath) != 1) return false;
    std::string name = memberName;
    ToLowerPath(name);
    std::string form1 = SlashToBackslash(name), form2 = BackslashToSlash(name);
    // Checked early since Find would skip a form this long anyway; both forms have the same
    // length.
    if (form1.size() >= kArchiveNameSize) return false;

    FileStamp stamp;
    bool stamped = GetOpenFileStamp(file.GetStream(), stamp);
    std::shared_ptr<const CArchiveDirectory> directory;
    {
        std::lock_guard<std::mutex> lock(g_DirectoryLock);
        auto it = g_Directories.find(archivePath);
        // A cached directory is used only when the archive's stamp could be read and still matches
        // the stamp stored with it.
        if (it != g_Directories.end() && stamped && it->second.stamp.SameVersion(stamp)) directory = it->second.directory;
    }
    if (!directory) {
        auto fresh = std::make_shared<CArchiveDirectory>();
        if (!fresh->Read(file)) return false;
        directory = fresh;
        // Only a settled stamp lets the directory be cached; otherwise it serves this load alone.
        if (stamped && stamp.settled) {
            std::lock_guard<std::mutex> lock(g_DirectoryLock);
            // When the cache is full it is emptied as a whole rather than losing one entry.
            if (g_Directories.size() >= kMaxCachedDirectories) g_Directories.clear();
            g_Directories[archivePath] = CachedDirectory{stamp, directory};
        }
    }
    const CArchiveEntry* entry = directory->Find(form1, form2);
    // A missing member or a failed decode gives false, which Open turns into -1.
    return entry && _LoadEntry(file, *entry);
}

bool CCompFile::LoadMemberFrom(CFileBase& archive, const std::string& memberName) {
    Close();
    std::string name = memberName;
    ToLowerPath(name);
    CArchiveDirectory directory;
    if (!directory.Read(archive)) return false;
    // No cache here: the directory comes from this archive object alone.
    const CArchiveEntry* entry = directory.Find(SlashToBackslash(name), BackslashToSlash(name));
    return entry && _LoadEntry(archive, *entry);
}

void CCompFile::ClearDirectoryCache() {
    std::lock_guard<std::mutex> lock(g_DirectoryLock);
    g_Directories.clear();
}

bool CCompFile::_LoadEntry(CFileBase& archive, const CArchiveEntry& entry) {
    long length = archive.GetSize();
    if (length < 0) return false;
    std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.storedSize;
    // The end is summed in 64 bits so offset + storedSize cannot wrap; once it is within length,
    // offset also fits the long passed to Seek.
    if (end > static_cast<std::uint64_t>(length)) return false;
    if (!archive.Seek(static_cast<long>(entry.offset), 0)) return false;
    std::vector<std::uint8_t> decoded;
    if (!DecodeStream(archive, entry.storedSize, entry.decodedSize, decoded)) return false;
    Assign(std::move(decoded));
    return true;
}
