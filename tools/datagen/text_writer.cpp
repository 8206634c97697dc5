/*
 * Makes definition-file bytes from UTF-8 source text: converts to Shift-JIS, then turns line ends
 * into CR LF.
 */
#include "tools/datagen/text_writer.h"

#include <string>

#include "platform/encoding.h"

bool BuildDefinitionText(std::string_view utf8, Bytes& out) {
    std::string sjis;
    bool ok = Utf8ToSjis(utf8, sjis);
    out.clear();
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        // A CR is added only before an LF not already preceded by one: "a\nb\r\nc" becomes
        // "a\r\nb\r\nc".
        if (sjis[i] == '\n' && (i == 0 || sjis[i - 1] != '\r')) out.push_back('\r');
        out.push_back(static_cast<std::uint8_t>(sjis[i]));
    }
    return ok;
}

Bytes BuildDefinitionText(std::string_view utf8) {
    Bytes out;
    BuildDefinitionText(utf8, out);
    return out;
}
