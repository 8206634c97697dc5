/*
 * Builds the blend tables once, on the heap (two 4 MiB colour tables and a 64 KiB multiply table),
 * and serves lookups from them. g_Built lets lookups skip call_once after the build is published.
 */
#include "update/blend_tables.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace trevlin {

namespace {

struct STables {
    std::uint16_t t555[32][65536];
    std::uint16_t t565[32][65536];
    std::uint8_t multiply[256][256];
};

std::unique_ptr<STables> g_Tables;
std::once_flag g_Once;
std::atomic<bool> g_Built{false};

const STables& Tables() {
    // Built by the application object; a lookup before it builds them itself.
    if (!g_Built.load(std::memory_order_acquire)) BuildBlendTables();
    return *g_Tables;
}

}  // namespace

void BuildBlendTables() {
    std::call_once(g_Once, [] {
        auto tables = std::make_unique<STables>();
        for (std::uint32_t level = 0; level < 32; ++level) {
            for (std::uint32_t c = 0; c < 65536; ++c) {
                // Each 5-bit channel becomes channel * level / 31, rounded down: 0x7FFF at level
                // 16 gives 0x4210. Bit 15 of the key is not carried over.
                std::uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
                tables->t555[level][c] =
                    static_cast<std::uint16_t>(((r * level / 31) << 10) | ((g * level / 31) << 5) | (b * level / 31));
                // The 6-bit green channel is also divided by 31, so green 63 at level 16 gives 32.
                std::uint32_t r6 = (c >> 11) & 31, g6 = (c >> 5) & 63, b6 = c & 31;
                tables->t565[level][c] =
                    static_cast<std::uint16_t>(((r6 * level / 31) << 11) | ((g6 * level / 31) << 5) | (b6 * level / 31));
            }
        }
        for (std::uint32_t n = 0; n < 256; ++n)
            for (std::uint32_t i = 0; i < 256; ++i) tables->multiply[n][i] = static_cast<std::uint8_t>(i * n / 255);
        g_Tables = std::move(tables);
        // The release store follows the move into g_Tables and pairs with the acquire load in
        // Tables(), so a thread that sees true also sees the filled tables.
        g_Built.store(true, std::memory_order_release);
    });
}

bool AreBlendTablesBuilt() { return g_Built.load(); }

std::uint32_t Blend555(std::uint32_t level, std::uint32_t colour) {
    // Only the low five bits of level count: Blend555(16, 0x7FFF) returns 0x00104210, and level 33
    // behaves as 1.
    return ((level & 31) << 16) | Tables().t555[level & 31][colour & 0xFFFF];
}
std::uint32_t Blend565(std::uint32_t level, std::uint32_t colour) {
    return ((level & 31) << 16) | Tables().t565[level & 31][colour & 0xFFFF];
}
std::uint32_t BlendMultiply(std::uint32_t a, std::uint32_t b) {
    return ((b & 255) << 8) | Tables().multiply[b & 255][a & 255];
}
std::uint32_t Blend555Index(std::uint32_t index) {
    // Bits above 20 of index are kept in the result but play no part in the lookup.
    return (index & 0xFFFF0000u) | Tables().t555[(index >> 16) & 31][index & 0xFFFF];
}
std::uint32_t Blend565Index(std::uint32_t index) {
    return (index & 0xFFFF0000u) | Tables().t565[(index >> 16) & 31][index & 0xFFFF];
}
std::uint32_t BlendMultiplyIndex(std::uint32_t index) {
    return (index & 0xFFFF0000u) | (index & 0xFF00) | Tables().multiply[(index >> 8) & 255][index & 255];
}

}  // namespace trevlin
