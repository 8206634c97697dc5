/*
 * Writes debugger text to standard error as UTF-8, drops each CR that directly precedes an LF, and
 * flushes at once.
 */
#include "platform/debug_output.h"

#include <cstdio>
#include <string>

#include "platform/encoding.h"

void OutputDebugStringA(const char* text) {
    // Null or empty text writes nothing.
    if (!text || !*text) return;
    std::string utf8 = SjisToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}
