// The framework's colour blend tables: 555 and 565 pixels scaled by a level
// 0..31 (channel * level / 31 each), and an 8-bit multiply table (i * n / 255).
// Built by the application object; lookups return their key's high half with
// the table value in the low bits, as callers keep them in one register.
#pragma once

#include <cstdint>

namespace trevlin {

void BuildBlendTables();
bool AreBlendTablesBuilt();

// level (0..31) in bits 16..20 and the scaled colour in bits 0..15.
std::uint32_t Blend555(std::uint32_t level, std::uint32_t colour);
std::uint32_t Blend565(std::uint32_t level, std::uint32_t colour);
// b in bits 8..15 and a * b / 255 in bits 0..7.
std::uint32_t BlendMultiply(std::uint32_t a, std::uint32_t b);
// Single-index forms: index = level << 16 | colour (or b << 8 | a); the high
// half kept, the low half replaced.
std::uint32_t Blend555Index(std::uint32_t index);
std::uint32_t Blend565Index(std::uint32_t index);
std::uint32_t BlendMultiplyIndex(std::uint32_t index);

}  // namespace trevlin
