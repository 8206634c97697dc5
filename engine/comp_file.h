// Files served from memory: the decoded contents of a single compressed file
// "<name>.dat" (CCompOnceFile) or of a member of a folder archive "<folder>.dat"
// (CCompFile). Both are read-only.
//
// Single compressed file: decoded size (32-bit little-endian), then the LZSS
// stream to the end of the file.
// Folder archive: a directory of 140-byte entries from offset 0 {name[128],
// NUL-terminated, relative to the folder; decoded size; stored size; offset of
// the stream}, the three numbers little-endian and XORed with kArchiveMask, ended
// by an entry whose three numbers are all 0 as stored; the streams follow.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/file.h"

// A read-only file over bytes in memory.
class CMemoryFile : public CFileBase {
public:
    bool Create(const std::string&) override { return false; }
    int Open(const std::string&) override { return 0; }
    int Close() override;
    long GetSize() override { return static_cast<long>(m_Data.size()); }
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
    std::size_t Write(const void*, std::size_t, std::size_t) override { return 0; }
    bool Seek(long offset, int origin) override;
    long Tell() override { return static_cast<long>(m_Position); }
    void Rewind() override { m_Position = 0; }

    // Serves data from position 0.
    void Assign(std::vector<std::uint8_t> data);
    const std::vector<std::uint8_t>& GetData() const { return m_Data; }

protected:
    std::vector<std::uint8_t> m_Data;
    std::size_t m_Position = 0;
};

class CCompOnceFile : public CMemoryFile {
public:
    // Loads "<name>.dat": 1 when it was read and decoded, else 0.
    int Open(const std::string& name) override;
    bool LoadFile(const std::string& path);
    // Decodes a whole single compressed file read from file.
    bool LoadFrom(CFileBase& file);
};

inline constexpr std::uint32_t kArchiveMask = 0x00B5E3D7;
inline constexpr std::size_t kArchiveEntrySize = 140;
inline constexpr std::size_t kArchiveNameSize = 128;

struct CArchiveEntry {
    std::string name;  // as stored, up to its NUL (at most 128 bytes)
    std::uint32_t decodedSize = 0;
    std::uint32_t storedSize = 0;
    std::uint32_t offset = 0;
};

// The directory of a folder archive, indexed by stored name.
class CArchiveDirectory {
public:
    // Reads entries from the start of archive up to the terminator or the end of
    // the file (a partial last entry is ignored).
    bool Read(CFileBase& archive);
    // The first entry whose stored name equals either form byte for byte; names
    // of 128 bytes or more are never found.
    const CArchiveEntry* Find(const std::string& form1, const std::string& form2) const;
    std::size_t GetCount() const { return m_Entries.size(); }

private:
    std::vector<CArchiveEntry> m_Entries;
    std::unordered_map<std::string, std::size_t> m_FirstByName;
};

class CCompFile : public CMemoryFile {
public:
    // 0 no enclosing archive; 1 the member was loaded; -1 an archive was found
    // but the member was not in it or could not be read.
    int Open(const std::string& name) override;
    // The nearest enclosing folder with a "<folder>.dat" beside it: the archive's
    // path and the member's name relative to that folder.
    static bool FindArchive(const std::string& path, std::string& archiveOut, std::string& memberOut);
    bool LoadMember(const std::string& archivePath, const std::string& memberName);
    // Loads the member from an open archive, whose directory is read afresh.
    bool LoadMemberFrom(CFileBase& archive, const std::string& memberName);
    // Forgets the directories kept of archives that have not changed on disk.
    static void ClearDirectoryCache();

private:
    bool _LoadEntry(CFileBase& archive, const CArchiveEntry& entry);
};
