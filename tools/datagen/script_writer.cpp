/*
 * Serialises raw script files: the magic and the record count, then each record's code,
 * parameters, string lengths and links as little-endian 32-bit integers, followed by that record's
 * string bytes.
 */
#include "tools/datagen/script_writer.h"


namespace {

void PutInt(std::string& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

}  // namespace

void RawScriptRecord::SetString(int s, const std::string& text) {
    // Lengths include the NUL. An empty text records 0 and adds nothing, and texts are stored in
    // the order of the calls.
    strLen[s] = text.empty() ? 0 : static_cast<std::int32_t>(text.size() + 1);
    if (!text.empty()) {
        strings += text;
        strings.push_back('\0');
    }
}

std::string RawScriptFile::ToBytes() const {
    std::string out = magic;
    // A negative count writes the actual number of records; any other value is written as given.
    PutInt(out, static_cast<std::int32_t>(count < 0 ? static_cast<std::int64_t>(records.size()) : count));
    for (const auto& r : records) {
        PutInt(out, r.code);
        for (auto p : r.param) PutInt(out, p);
        for (auto l : r.strLen) PutInt(out, l);
        for (auto l : r.link) PutInt(out, l);
        out += r.strings;
    }
    return out;
}

