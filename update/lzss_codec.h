// The LZSS stream of the ".dat" archives, as the tool reads and writes it: a
// 4096-byte ring (zeroed below position 4078, where writing starts), a flag byte
// before every eight items, a set flag bit for a literal byte and a clear one
// for a pair {position low 8 bits; position high 4 bits << 4 | length - 3}.
// The tool decodes strictly: a stream that gives more or fewer bytes than
// expected is refused.
#pragma once

#include <cstdint>
#include <vector>

namespace trevlin {

class CLzssCodec {
public:
    // Exactly expectedLength bytes into destination: expectedLength, -1 when the
    // stream gives more or fewer, 0 for an empty source. Reads no byte past
    // sourceLength and writes none past expectedLength.
    int Decode(const std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t* destination,
               std::uint32_t expectedLength);
    // Decodes the whole stream into GetOutput; its length.
    int DecodeToBuffer(const std::uint8_t* source, std::uint32_t sourceLength);
    // Encodes into GetOutput; its length, 0 for inputs of 16 bytes or fewer.
    int Encode(const std::uint8_t* source, std::uint32_t length);

    const std::vector<std::uint8_t>& GetOutput() const { return m_Output; }

private:
    static constexpr int N = 4096;
    static constexpr int F = 18;
    static constexpr int kThreshold = 2;
    static constexpr int kNil = N;

    void _InitTree();
    void _InsertNode(int r);
    void _DeleteNode(int p);

    std::uint8_t m_Ring[N + F - 1] = {};
    int m_Left[N + 1] = {};
    int m_Right[N + 257] = {};
    int m_Parent[N + 1] = {};
    int m_MatchPosition = 0;
    int m_MatchLength = 0;
    std::vector<std::uint8_t> m_Output;
};

}  // namespace trevlin
