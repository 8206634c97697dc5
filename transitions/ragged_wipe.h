// The shared part of the ragged wipes (effects 29 and 30): a table of random
// delays, one per screen row, drawn once when the effect is first used, and the
// row kernel. The front of the wipe is a byte offset in each row; a row's delay
// (0..599 bytes, at every depth) holds its front back, so the edge is ragged and
// the same in every transition of a run.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/surface_base.h"
#include "platform/wintypes.h"

class CRaggedRowOffsets {
public:
    static constexpr int kRows = 480;
    static constexpr int kMaxOffset = 600;

    // Draws the delays from a generator seeded with the tick count.
    CRaggedRowOffsets();
    // Draws the delays from a generator seeded with seed.
    void Fill(std::uint32_t seed);
    // The delay of memory row y; rows from 480 on repeat the table.
    int At(int y) const { return m_RowOffsets[static_cast<unsigned>(y) % kRows]; }

    // The margin in bytes that the front runs beyond the row: 200 pixels. At 15
    // and 16 bits (400 bytes) it is less than the largest delay, so rows delayed
    // by more keep up to 99 pixels unfinished at the ends; the transition's
    // closing copy of the new picture covers them.
    static constexpr int Margin(int bytesPerPixel) { return bytesPerPixel * 200; }
    // The number of leading pixels of a row whose front is at threshold - offset
    // bytes: the pixels at byte offsets x = 0, b, 2b, .. below it, at most width.
    static int LeadingPixels(long long front, int bytesPerPixel, int width);

    // Draws the rows of dst: the first LeadingPixels of each row from lead, the
    // rest from rest; threshold is the front before each row's delay.
    void Draw(CSurfaceBase* target, CSurfaceBase* lead, const RECT& leadSrc, CSurfaceBase* rest, const RECT& restSrc,
              const RECT& dst, long long threshold, int bytesPerPixel) const;

private:
    std::array<std::uint16_t, kRows> m_RowOffsets{};
};
