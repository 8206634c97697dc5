// The definition-file tokenizer on any text, with 1 to 8 fields per scan.
#include <cstdint>
#include <string>

#include "engine/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t count = data[0] % 8 + 1;
    CTextReader reader;
    reader.Assign(data + 1, size - 1);
    std::string fields[8];
    std::string* pointers[8];
    for (int i = 0; i < 8; ++i) pointers[i] = &fields[i];
    std::size_t lines = 0;
    while (!reader.ScanFields(count, pointers)) {
        // Each line consumes at least one byte: the scan always ends.
        if (++lines > size) __builtin_trap();
        for (std::size_t i = 0; i < count; ++i)
            if (fields[i].size() >= size) __builtin_trap();
    }
    reader.SkipLines(static_cast<int>(data[0] % 5));
    reader.Scan3(fields[0], fields[1], fields[2]);
    return 0;
}
