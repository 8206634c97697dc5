// Writers of the two ".dat" forms: a single compressed file (decoded size, then
// the LZSS stream) and a folder archive (the directory first, numbers masked,
// names lower-cased, a terminator entry, then the streams). The raw form writes
// whatever entries and words it is given, for hostile fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text);

// "<name>.dat" beside where name would be.
Bytes BuildCompressedFile(const Bytes& data);

class CArchiveWriter {
public:
    // name: Shift-JIS, relative to the archive's folder, "\" or "/" separators;
    // it is stored lower-cased (and cut to 127 bytes).
    void AddMember(const std::string& name, const Bytes& data);
    std::size_t GetCount() const { return m_Members.size(); }
    Bytes Build() const;

private:
    struct Member {
        std::string name;
        Bytes stream;
        std::uint32_t decodedSize;
    };
    std::vector<Member> m_Members;
};

// One directory entry exactly as stored: up to 128 name bytes (NUL-padded, not
// lower-cased) and three words written as given (the caller applies the mask).
struct RawArchiveEntry {
    std::string name;
    std::uint32_t decodedWord = 0;
    std::uint32_t storedWord = 0;
    std::uint32_t offsetWord = 0;
};
// The entries, then (when terminator is set) an all-zero terminator entry, then tail.
Bytes BuildRawArchive(const std::vector<RawArchiveEntry>& entries, bool terminator, const Bytes& tail);

// A folder archive of every file under the host folder, named by their paths
// relative to it ("\" separators, Shift-JIS, lower-cased), in name order. False
// with a one-line reason when the folder cannot be read or a name cannot be stored.
bool PackHostFolder(const std::string& hostFolder, Bytes& archive, std::string& error);

// Writes bytes to a host file, creating its folders; false on failure.
bool WriteHostFile(const std::string& hostPath, const Bytes& bytes);
bool ReadHostFile(const std::string& hostPath, Bytes& bytes);
