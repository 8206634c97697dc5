// The framework's one diagnostic call. Lines are formatted and, until a debug
// window or log takes them, dropped; a sink (tests) may watch them meanwhile.
#pragma once

namespace trevlin {

// Formats into a 2048-byte buffer and removes one trailing '\n'.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every formatted line (Shift-JIS) while set; null drops them again.
// Nothing on the way allocates: the memory router reports through here.
using DebugPrintSink = void (*)(const char* line);
void SetDebugPrintSink(DebugPrintSink sink);

}  // namespace trevlin
