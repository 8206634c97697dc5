/*
 * Converts between Shift-JIS (CP932), UTF-8 and UTF-32LE through three iconv converters. Each
 * converter is built on first use and shared by every caller behind its own lock. Convert makes
 * one pass over the input into a 1024-byte buffer. The strict forms stop at the first bad
 * character; the lenient forms skip it and go on. SjisToCodePoints and SjisPrefixLength split the
 * text by the lead-byte rule and convert one character at a time.
 */
#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// iconv descriptors are not thread-safe; each conversion holds its converter's lock.
class CConverter {
public:
    CConverter(const char* to, const char* from) : m_Cd(iconv_open(to, from)) {}
    ~CConverter() {
        if (m_Cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_Cd);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    // Converts in; with lenient set, skips input that does not convert. Returns
    // false at the first failure when not lenient.
    bool Convert(std::string_view in, std::string& out, bool lenient, std::size_t unitSize) {
        out.clear();
        if (m_Cd == reinterpret_cast<iconv_t>(-1)) return false;
        std::lock_guard<std::mutex> lock(m_Lock);
        // Clears shift state left by an earlier call, since the descriptor is shared.
        iconv(m_Cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[1024];
        bool ok = true;
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof(buffer);
            std::size_t r = iconv(m_Cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r != static_cast<std::size_t>(-1)) continue;
            // E2BIG only means the buffer filled. Its contents are already appended, so the loop
            // runs again with an empty buffer.
            if (errno == E2BIG) continue;
            // ok also goes false in lenient mode, but the lenient wrappers ignore the return
            // value.
            ok = false;
            if (!lenient) return false;
            // Skip one unit of undecodable input: a double-byte pair or one byte.
            std::size_t skip = unitSize;
            if (unitSize == 0) {
                skip = (IsShiftJisLeadByte(static_cast<unsigned char>(*src)) && srcLeft >= 2) ? 2 : 1;
            } else {
                unsigned char c = static_cast<unsigned char>(*src);
                // The UTF-8 unit comes from the lead byte: 0xE3 gives 3, and a stray continuation
                // byte (0x80-0xBF) gives 1.
                skip = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            }
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
            // Resets the state so that the skipped bytes leave no partial sequence behind.
            iconv(m_Cd, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buffer;
        std::size_t dstLeft = sizeof(buffer);
        // Flushes any closing sequence the target encoding needs at the end of the text.
        iconv(m_Cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return ok;
    }

private:
    iconv_t m_Cd;
    std::mutex m_Lock;
};

// Unit sizes for skipping: 0 means Shift-JIS input, 1 means UTF-8 input.
CConverter& ToUtf8() {
    static CConverter c("UTF-8", "CP932");
    return c;
}
CConverter& ToSjis() {
    static CConverter c("CP932", "UTF-8");
    return c;
}
CConverter& ToUtf32() {
    static CConverter c("UTF-32LE", "CP932");
    return c;
}

}  // namespace

bool SjisToUtf8(std::string_view sjis, std::string& out) { return ToUtf8().Convert(sjis, out, false, 0); }

bool Utf8ToSjis(std::string_view utf8, std::string& out) { return ToSjis().Convert(utf8, out, false, 1); }

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    ToUtf8().Convert(sjis, out, true, 0);
    return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
    std::string out;
    ToSjis().Convert(utf8, out, true, 1);
    return out;
}

std::u32string SjisToCodePoints(std::string_view sjis) {
    std::u32string result;
    std::size_t i = 0;
    while (i < sjis.size()) {
        std::size_t len = 1;
        // A lead byte that is the last byte is converted alone. It is then incomplete, so it
        // yields U+FFFD.
        if (IsShiftJisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size()) len = 2;
        std::string bytes;
        // Each character is converted on its own. Exactly four output bytes (one UTF-32LE unit)
        // count as success; anything else becomes U+FFFD.
        if (ToUtf32().Convert(sjis.substr(i, len), bytes, false, 0) && bytes.size() == 4) {
            auto b = [&](int k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[k])); };
            // The bytes are assembled little-endian: 41 30 00 00 gives U+3041.
            result.push_back(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
        } else {
            result.push_back(U'\uFFFD');
        }
        i += len;
    }
    return result;
}

std::size_t SjisPrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A lead byte always counts as two bytes. A pair that would pass maxBytes, or a lone lead
        // byte at the end, stops the walk. For example, "a" followed by a two-byte character, with
        // maxBytes 2, gives 1.
        std::size_t len = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + len > maxBytes || i + len > text.size()) break;
        i += len;
    }
    return i;
}
