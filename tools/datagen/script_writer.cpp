#include "tools/datagen/script_writer.h"

#include <cstdio>
#include <cstring>

namespace {

void PutInt(std::string& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

bool GetInt(const std::string& bytes, std::size_t& pos, std::int32_t& out) {
    if (bytes.size() - pos < 4 || pos > bytes.size()) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    out = static_cast<std::int32_t>(v);
    pos += 4;
    return true;
}

}  // namespace

void RawScriptRecord::SetString(int s, const std::string& text) {
    strLen[s] = text.empty() ? 0 : static_cast<std::int32_t>(text.size() + 1);
    if (!text.empty()) {
        strings += text;
        strings.push_back('\0');
    }
}

std::string RawScriptFile::ToBytes() const {
    std::string out = magic;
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

std::string DescribeScriptFile(const std::string& bytes) {
    if (bytes.size() < 22 || std::memcmp(bytes.data(), "DIZODAV_ADVSCRIPT", 18) != 0) return "not a script file\n";
    std::size_t pos = 18;
    std::int32_t count = 0;
    GetInt(bytes, pos, count);
    std::string out = "commands: " + std::to_string(count) + "\n";
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t code = 0, param[16], len[16], link[16];
        bool ok = GetInt(bytes, pos, code);
        for (auto& p : param) ok = ok && GetInt(bytes, pos, p);
        for (auto& l : len) ok = ok && GetInt(bytes, pos, l);
        for (auto& l : link) ok = ok && GetInt(bytes, pos, l);
        if (!ok) return out + "truncated\n";
        char line[64];
        std::snprintf(line, sizeof(line), "%4d: code %d next %d", static_cast<int>(i + 1), static_cast<int>(code),
                      static_cast<int>(link[0]));
        out += line;
        for (int p = 0; p < 16; ++p)
            if (param[p]) out += " p" + std::to_string(p) + "=" + std::to_string(param[p]);
        for (int s = 0; s < 16; ++s) {
            if (len[s] <= 0) continue;
            if (bytes.size() - pos < static_cast<std::size_t>(len[s])) return out + " truncated\n";
            out += " s" + std::to_string(s) + "=\"" + std::string(bytes.data() + pos, strnlen(bytes.data() + pos, len[s])) + "\"";
            pos += static_cast<std::size_t>(len[s]);
        }
        out += "\n";
    }
    return out;
}
