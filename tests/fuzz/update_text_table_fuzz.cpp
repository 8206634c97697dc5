// The updater's text table reader on any text. The first byte sets the four
// switches (bits 0-3) and the number of fields a read asks for (bits 4-6).
#include <cstdint>
#include <string>

#include "update/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0xFFFFFF) return 0;
    const std::uint8_t mode = data[0];
    const int count = (mode >> 4) % 8 + 1;
    const std::size_t length = size - 1;
    trevlin::CTextTable table;
    table.SetSpaceSeparates(mode & 1);
    table.SetCommaSeparates(mode & 2);
    table.SetCollapseBlanks(mode & 4);
    table.SetCollapseCommas(mode & 8);
    if (!table.LoadFromMemory(data + 1, static_cast<std::uint32_t>(length))) __builtin_trap();
    std::string fields[8];
    int lines = 0;
    while (table.ReadFields(count, fields)) {
        // Every line uses at least one byte of the text and a field never holds more.
        if (static_cast<std::size_t>(++lines) > length) __builtin_trap();
        for (int i = 0; i < count; ++i)
            if (fields[i].size() > length) __builtin_trap();
    }
    if (!table.IsEnd() || table.GetLineCount() != lines) __builtin_trap();
    // Skipping the lines that were read again finds exactly as many.
    if (!table.Rewind(lines)) __builtin_trap();
    if (table.ReadFields(count, fields)) __builtin_trap();
    if (!table.Rewind(0)) __builtin_trap();
    std::string line;
    std::size_t physical = 0, bytes = 0;
    while (table.ReadLine(line)) {
        bytes += line.size();
        if (++physical > length + 1 || bytes > length) __builtin_trap();
    }
    return 0;
}
