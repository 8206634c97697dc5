// Row kernels of the flooring byte blend out = base + (((s - base) * a) >> 8),
// the arithmetic of the MMX-family loops. Vectorised with SSE2 where the
// compiler offers it; the results are the same to the bit either way.
#pragma once

#include "platform/wintypes.h"

// n bytes, one opacity a (0..255) for all.
void FloorBlendRow(BYTE* out, const BYTE* s, const BYTE* base, int n, int a);
// n bytes, byte i at opacity max(0, alpha[i] - lower).
void FloorBlendRowPerByte(BYTE* out, const BYTE* s, const BYTE* base, const BYTE* alpha, int n, int lower);
// pixels 4-byte pixels, pixel i (all four bytes) at opacity max(0, alpha[i] - lower).
void FloorBlendRowPerPixel32(BYTE* out, const BYTE* s, const BYTE* base, const BYTE* alpha, int pixels, int lower);

// n 16-bit pixels through an alpha plane: e = alpha[i] - lower; e <= 0 keeps the
// destination, 255 copies the source, else table[e >> 3][s] + table[(e >> 3) ^ 31][d]
// with the 5-5-5 level table (is555) or the 5-6-5 one. The tables must be built.
void PlaneBlendRow16(BYTE* d, const BYTE* s, const BYTE* alpha, int n, int lower, bool is555);
