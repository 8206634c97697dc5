/*
 * Compresses bytes into the stream the game's LZSS decoder reads: groups of one flag byte and up
 * to eight items, where a set flag bit marks a one-byte literal and a clear one a two-byte ring
 * reference. Encode places the input after a window of zeros, finds matches through hash chains
 * keyed on the first three bytes, and hands each item to CGroupWriter, which opens a new flag byte
 * every eighth item. EncodeLiterals uses the same writer with no search at all.
 */
#include "tools/datagen/lzss_encoder.h"

#include <algorithm>

#include "engine/lzss.h"

namespace {

constexpr std::size_t kWindow = CLzss::kRingSize;
constexpr int kHashBits = 15;
// Caps how many earlier positions with the same hash are compared for each position, trading ratio
// for speed.
constexpr int kMaxChain = 96;

std::uint32_t Hash3(const std::uint8_t* p) {
    std::uint32_t v = (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Collects items into groups of a flag byte and eight items.
class CGroupWriter {
public:
    explicit CGroupWriter(std::vector<std::uint8_t>& out) : m_Out(out) {}
    // Bit m_Items of the current flag byte marks this item as a literal; a match leaves its bit
    // clear.
    void Literal(std::uint8_t c) {
        _Begin();
        m_Out[m_FlagAt] |= static_cast<std::uint8_t>(1u << m_Items);
        m_Out.push_back(c);
        ++m_Items;
    }
    void Match(std::size_t ringOffset, std::size_t length) {
        _Begin();
        m_Out.push_back(static_cast<std::uint8_t>(ringOffset & 0xFF));
        // The second byte holds bits 8 to 11 of the offset in its high nibble and the length less
        // kMinMatch in its low one; offset 0x3A5 gives 0xA5, then 0x30 | (length - kMinMatch).
        m_Out.push_back(static_cast<std::uint8_t>(((ringOffset >> 4) & 0xF0) | (length - CLzss::kMinMatch)));
        ++m_Items;
    }

private:
    void _Begin() {
        if (m_Items == 8 || m_Out.empty()) {
            m_FlagAt = m_Out.size();
            m_Out.push_back(0);
            m_Items = 0;
        }
    }
    std::vector<std::uint8_t>& m_Out;
    std::size_t m_FlagAt = 0;
    // Starts at 8 so that the very first item opens a flag byte.
    int m_Items = 8;
};

}  // namespace

std::vector<std::uint8_t> CLzssEncoder::Encode(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    // Empty input gives an empty stream, without even a flag byte.
    if (size == 0) return out;
    // The data behind the window of zeros the decoder's ring starts with.
    std::vector<std::uint8_t> buffer(kWindow, 0);
    buffer.insert(buffer.end(), data, data + size);
    const std::size_t end = buffer.size();
    std::vector<std::int32_t> head(std::size_t(1) << kHashBits, -1);
    std::vector<std::int32_t> previous(end, -1);
    auto insert = [&](std::size_t pos) {
        // Positions with fewer than kMinMatch bytes left are never hashed, so Hash3 never reads
        // past the end of the buffer.
        if (pos + CLzss::kMinMatch > end) return;
        std::uint32_t h = Hash3(&buffer[pos]);
        previous[pos] = head[h];
        head[h] = static_cast<std::int32_t>(pos);
    };
    // The zeros nearest the data are the ones a match can reach.
    for (std::size_t pos = kWindow - CLzss::kMaxMatch; pos < kWindow; ++pos) insert(pos);

    CGroupWriter writer(out);
    std::size_t pos = kWindow;
    while (pos < end) {
        std::size_t limit = std::min(CLzss::kMaxMatch, end - pos);
        std::size_t bestLength = 0, bestFrom = 0;
        if (limit >= CLzss::kMinMatch) {
            std::int32_t candidate = head[Hash3(&buffer[pos])];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                std::size_t from = static_cast<std::size_t>(candidate);
                // Chains run from newer to older positions, so once one candidate is beyond the
                // window every later one is too.
                if (pos - from > kWindow) break;
                std::size_t length = 0;
                while (length < limit && buffer[from + length] == buffer[pos + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = from;
                    if (length == limit) break;
                }
                candidate = previous[from];
            }
        }
        if (bestLength >= CLzss::kMinMatch) {
            // Data byte j sits at ring position 0xFEE + j; the zeros before the
            // data at the positions below it.
            std::size_t ringOffset = (CLzss::kRingStart + bestFrom - kWindow) & (CLzss::kRingSize - 1);
            writer.Match(ringOffset, bestLength);
            // Every covered position is hashed so that later matches can start inside this one.
            for (std::size_t k = 0; k < bestLength; ++k) insert(pos + k);
            pos += bestLength;
        } else {
            writer.Literal(buffer[pos]);
            insert(pos);
            ++pos;
        }
    }
    return out;
}

std::vector<std::uint8_t> CLzssEncoder::EncodeLiterals(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    CGroupWriter writer(out);
    // Every eight bytes cost nine, an all-ones flag byte before each group; empty input gives an
    // empty stream.
    for (std::size_t i = 0; i < size; ++i) writer.Literal(data[i]);
    return out;
}
