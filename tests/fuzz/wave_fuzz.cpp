// The WAVE reader on any bytes: whatever the header claims, reads stay inside
// the data that the file holds and a looping read always comes back.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/comp_file.h"
#include "engine/wave_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = std::make_unique<CMemoryFile>();
    file->Assign(std::vector<std::uint8_t>(data, data + size));
    CWaveSource source;
    if (!source.OpenFile(std::move(file))) return 0;
    if (static_cast<std::uint64_t>(source.GetDataStart()) + source.GetDataSize() > size) __builtin_trap();
    WAVEFORMATEX format{};
    source.GetFormat(&format);
    if (format.nAvgBytesPerSec == 0 || format.nBlockAlign == 0) __builtin_trap();
    std::vector<std::uint8_t> buffer(3 * size + 64);
    for (bool loop : {false, true, true}) {
        DWORD n = source.Read(buffer.data(), static_cast<DWORD>(buffer.size()), loop);
        if (n > buffer.size()) __builtin_trap();
        if (loop && source.GetDataSize() > 0 && n != buffer.size()) __builtin_trap();
    }
    source.Seek(static_cast<DWORD>(size) * 997);
    if (source.Tell() > static_cast<DWORD>(source.GetTotalMs()) + 1000) __builtin_trap();
    return 0;
}
