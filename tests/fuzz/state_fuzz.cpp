// The state-file reader on any bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/comp_file.h"
#include "engine/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMemoryFile file;
    file.Assign(std::vector<std::uint8_t>(data, data + size));
    // The state is static, and a value and a name are added before each read. ReadFrom therefore
    // always starts from a state that earlier inputs left behind.
    static CGameState state;
    state.SetValue(7, 7);
    state.AddName("left over");
    state.ReadFrom(file);
    std::size_t total = 0;
    for (const auto& name : state.GetNames()) {
        if (name.find('\0') != std::string::npos) __builtin_trap();
        // Each name counts its length plus 5 bytes, and the sum of all names must not exceed the
        // input size.
        total += name.size() + 5;
    }
    if (total > size) __builtin_trap();
    for (int slot = 0; slot < CGameState::kTextSlots; ++slot)
        if (state.GetText(slot).size() > CGameState::kTextSize) __builtin_trap();
    std::vector<std::uint8_t> block = state.GetBlock();
    std::size_t compared = size < block.size() ? size : block.size();
    // The block must repeat the input byte for byte over the shorter of their two lengths.
    if (compared && std::memcmp(block.data(), data, compared) != 0) __builtin_trap();
    return 0;
}
