/*
 * Builds the byte images that the datagen tools write: a single compressed file, a folder archive
 * made from members added in turn, a raw archive laid out exactly as given, and an archive packed
 * from a host folder. It also reads and writes host files. Member data is LZSS-encoded as it is
 * added, while directory offsets are worked out only in Build, once every stream's length is
 * known.
 */
#include "tools/datagen/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/comp_file.h"
#include "engine/utility.h"
#include "platform/encoding.h"
#include "tools/datagen/lzss_encoder.h"

namespace {

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void AppendLe32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The name is zero-padded to kArchiveNameSize bytes and cut if longer, so a name that fills the
// field has no NUL; the three words follow it.
void AppendEntry(Bytes& out, const std::string& name, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::size_t at = out.size();
    out.resize(at + kArchiveNameSize, 0);
    std::memcpy(out.data() + at, name.data(), std::min(name.size(), kArchiveNameSize));
    AppendLe32(out, a);
    AppendLe32(out, b);
    AppendLe32(out, c);
}

}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The decoded length goes first, as 4 little-endian bytes, then the LZSS stream.
Bytes BuildCompressedFile(const Bytes& data) {
    Bytes out;
    AppendLe32(out, static_cast<std::uint32_t>(data.size()));
    Bytes stream = CLzssEncoder::Encode(data);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

void CArchiveWriter::AddMember(const std::string& name, const Bytes& data) {
    std::string stored = name;
    ToLowerPath(stored);
    // The name is cut to the prefix SjisPrefixLength allows within kArchiveNameSize - 1 bytes, so
    // the field keeps room for a zero byte.
    stored.resize(SjisPrefixLength(stored, kArchiveNameSize - 1));
    m_Members.push_back(Member{stored, CLzssEncoder::Encode(data), static_cast<std::uint32_t>(data.size())});
}

Bytes CArchiveWriter::Build() const {
    Bytes out;
    // Streams start after the directory, which holds one entry per member plus the terminator.
    // With two members, the first stream starts at 3 * kArchiveEntrySize and the second starts
    // that many bytes plus the first stream's length later.
    std::uint32_t offset = static_cast<std::uint32_t>((m_Members.size() + 1) * kArchiveEntrySize);
    for (const auto& m : m_Members) {
        auto stored = static_cast<std::uint32_t>(m.stream.size());
        // All three words are XORed with kArchiveMask; the terminator entry that follows is all
        // zeros, unmasked.
        AppendEntry(out, m.name, m.decodedSize ^ kArchiveMask, stored ^ kArchiveMask, offset ^ kArchiveMask);
        offset += stored;
    }
    AppendEntry(out, std::string(), 0, 0, 0);
    // The streams are appended in member order, matching the offsets given in the directory.
    for (const auto& m : m_Members) out.insert(out.end(), m.stream.begin(), m.stream.end());
    return out;
}

// No mask, offset or name check is applied here; the caller's words and name bytes are written as
// they are.
Bytes BuildRawArchive(const std::vector<RawArchiveEntry>& entries, bool terminator, const Bytes& tail) {
    Bytes out;
    for (const auto& e : entries) AppendEntry(out, e.name, e.decodedWord, e.storedWord, e.offsetWord);
    if (terminator) AppendEntry(out, std::string(), 0, 0, 0);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

bool PackHostFolder(const std::string& hostFolder, Bytes& archive, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(hostFolder, ec)) {
        error = "not a folder: " + hostFolder;
        return false;
    }
    std::vector<std::pair<std::string, fs::path>> files;
    // Iteration stops at the first error, and ec is checked once after the loop, so a partial
    // listing is never packed.
    for (fs::recursive_directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only regular files become members; folders and other entries are skipped.
        if (!it->is_regular_file(ec)) continue;
        std::string relative = fs::relative(it->path(), hostFolder, ec).generic_string();
        std::string name;
        if (!Utf8ToSjis(relative, name)) {
            error = "no Shift-JIS form for the name " + relative;
            return false;
        }
        name = SlashToBackslash(name);
        // A name too long for the field is refused here, where AddMember would cut it.
        if (name.size() >= kArchiveNameSize) {
            error = "name longer than 127 bytes: " + relative;
            return false;
        }
        files.emplace_back(name, it->path());
    }
    if (ec) {
        error = "cannot read " + hostFolder + ": " + ec.message();
        return false;
    }
    // The pairs compare by name first, so the member order does not depend on the order the
    // directory is listed in.
    std::sort(files.begin(), files.end());
    CArchiveWriter writer;
    for (const auto& [name, path] : files) {
        Bytes data;
        if (!ReadHostFile(path.string(), data)) {
            error = "cannot read " + path.string();
            return false;
        }
        writer.AddMember(name, data);
    }
    // archive is assigned only on success; every failure leaves it untouched and sets error.
    archive = writer.Build();
    return true;
}

bool WriteHostFile(const std::string& hostPath, const Bytes& bytes) {
    std::filesystem::path path(hostPath);
    std::error_code ec;
    // A failure to create the folders is not reported here; the open below fails instead.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // True only when the stream is still good after the write.
    return static_cast<bool>(out);
}

bool ReadHostFile(const std::string& hostPath, Bytes& bytes) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file gives empty bytes and true; only a stream in the bad state counts as a failed
    // read.
    return !in.bad();
}
