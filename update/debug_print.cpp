/*
 * Formats each diagnostic line once and passes it to the optional sink, then to the process log
 * only when its window or file flag is already on.
 */
#include "update/debug_print.h"

#include <atomic>
#include <cstdarg>

#include "update/debug_log.h"
#include "update/format.h"

namespace trevlin {

namespace {
std::atomic<DebugPrintSink> g_Sink{nullptr};
}

void DebugPrint(const char* format, ...) {
    char buffer[2048];
    std::va_list args;
    va_start(args, format);
    std::size_t length = FormatInto(buffer, sizeof(buffer), format, args);
    va_end(args);
    // A trailing newline is dropped because Output adds its own CR LF.
    if (length > 0 && buffer[length - 1] == '\n') buffer[length - 1] = 0;
    if (DebugPrintSink sink = g_Sink.load()) sink(buffer);
    // The log allocates: only touched once a program has turned it on.
    if (IsDebugLogEnabled() || IsDebugWindowEnabled()) CDebugLog::Instance().Output(buffer);
}

void SetDebugPrintSink(DebugPrintSink sink) { g_Sink.store(sink); }

}  // namespace trevlin
