#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/lzss.h"
#include "tools/datagen/lzss_encoder.h"

namespace {

std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& stream, std::size_t size, std::uint8_t fill = 0xAA) {
    std::vector<std::uint8_t> out(size, fill);
    std::size_t n = CLzss::Decode(stream.data(), stream.size(), out.data(), out.size());
    out.resize(std::max(n, out.size()));
    return out;
}

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(Lzss, AMatchReadsTheBytesItIsWriting) {
    // Three literals, then ring offset 0xFEE length 6.
    EXPECT_EQ(Decode({0x07, 0x61, 0x62, 0x63, 0xEE, 0xF3}, 9), Text("abcabcabc"));
}

TEST(Lzss, UnwrittenRingPositionsReadAsZero) {
    // A match at offset 0 and one at 0xFFA (beyond the write start) of 3 each.
    EXPECT_EQ(Decode({0x00, 0x00, 0x00, 0xFA, 0xF0}, 6), std::vector<std::uint8_t>(6, 0));
}

// A stream assembled item by item, independent of the encoder: flag bytes
// gathered least significant bit first, literals as they are, matches as the two
// bytes of ring offset and length.
class CRawStream {
public:
    void Literal(std::uint8_t b) {
        _Item(true);
        m_Bytes.push_back(b);
    }
    void Match(unsigned offset, unsigned length) {
        _Item(false);
        m_Bytes.push_back(static_cast<std::uint8_t>(offset & 0xFF));
        m_Bytes.push_back(static_cast<std::uint8_t>(((offset >> 4) & 0xF0) | (length - 3)));
    }
    void Literals(const std::string& text) {
        for (char c : text) Literal(static_cast<std::uint8_t>(c));
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    void _Item(bool literal) {
        if (m_Items % 8 == 0) {
            m_Flag = m_Bytes.size();
            m_Bytes.push_back(0);
        }
        if (literal) m_Bytes[m_Flag] = static_cast<std::uint8_t>(m_Bytes[m_Flag] | (1u << (m_Items % 8)));
        ++m_Items;
    }
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_Flag = 0;
    std::size_t m_Items = 0;
};

TEST(Lzss, ZeroedPrefixWrapAtDistance4096AndARunOfOne) {
    CRawStream stream;
    // The ring is written from 0xFEE on.
    stream.Match(0x123, 3);          // 0xFEE..0xFF0: three bytes of the zeroed prefix
    stream.Literals("ABCDEFGHIJKLMNO");  // 0xFF1..0xFFF
    stream.Literals("0123456789");       // 0x000..0x009 after the wrap
    // 0x00A..0xFF3 (4074 bytes): '.', then runs that each copy the byte just written.
    stream.Literal('.');
    unsigned r = 0x00B;
    for (unsigned left = 4073; left > 0;) {
        unsigned n = left < 18 ? left : 18;
        stream.Match(r - 1, n);
        r += n;
        left -= n;
    }
    ASSERT_EQ(r, 0xFF4u);
    // At 0xFF4, offset 0xFF4 is 4096 bytes back (the oldest byte of the ring); the
    // 18 bytes run over the ring's end: D..O from 0xFF4..0xFFF, then 0..5.
    stream.Match(0xFF4, 18);
    // 0x006: a literal, then a run of 18 from the byte just before the write position.
    stream.Literal('z');
    stream.Match(0x006, 18);

    std::vector<std::uint8_t> expected = {0, 0, 0};
    for (char c : std::string("ABCDEFGHIJKLMNO0123456789")) expected.push_back(static_cast<std::uint8_t>(c));
    expected.insert(expected.end(), 4074, '.');
    for (char c : std::string("DEFGHIJKLMNO012345")) expected.push_back(static_cast<std::uint8_t>(c));
    expected.insert(expected.end(), 19, 'z');
    ASSERT_EQ(expected.size(), 4139u);

    // The first bytes of the stream as assembled: a flag with bit 0 clear, the
    // match 0x23 0x10, then literals.
    EXPECT_EQ(std::vector<std::uint8_t>(stream.Bytes().begin(), stream.Bytes().begin() + 5),
              (std::vector<std::uint8_t>{0xFE, 0x23, 0x10, 'A', 'B'}));
    EXPECT_EQ(Decode(stream.Bytes(), expected.size()), expected);
}

TEST(Lzss, DecodingStopsAtTheSizeOrTheEndOfTheInput) {
    std::vector<std::uint8_t> stream = {0x07, 0x61, 0x62, 0x63, 0xEE, 0xF3};
    std::vector<std::uint8_t> out(12, 0xAA);
    EXPECT_EQ(CLzss::Decode(stream.data(), stream.size(), out.data(), 5), 5u);  // a match cut at the size
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), std::string("abcab\xAA"));
    EXPECT_EQ(CLzss::Decode(stream.data(), 5, out.data(), out.size()), 3u);  // a match missing its second byte
    EXPECT_EQ(CLzss::Decode(stream.data(), 0, out.data(), out.size()), 0u);
}

TEST(Lzss, EncoderRoundTrips) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(50000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> runs;
    for (int i = 0; i < 3000; ++i) runs.insert(runs.end(), static_cast<std::size_t>(i % 37 + 1), static_cast<std::uint8_t>(i));
    std::string prose;
    for (int i = 0; i < 400; ++i) prose += "The quick brown fox " + std::to_string(i * 7919 % 1000) + " jumps. ";
    std::vector<std::uint8_t> leadingZeros(5000, 0);
    for (int i = 0; i < 100; ++i) leadingZeros.push_back(static_cast<std::uint8_t>(prose[i]));
    std::vector<std::uint8_t> allBytes;
    for (int i = 0; i < 9000; ++i) allBytes.push_back(static_cast<std::uint8_t>(i * 31));
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, {0}, {1, 2}, std::vector<std::uint8_t>(100000, 0), Text(prose), noise, runs, leadingZeros, allBytes,
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& data = cases[i];
        std::vector<std::uint8_t> stream = CLzssEncoder::Encode(data);
        EXPECT_EQ(Decode(stream, data.size()), data) << "case " << i;
        EXPECT_TRUE(IsPlausibleDecodedSize(data.size(), stream.size())) << "case " << i;
        std::vector<std::uint8_t> literal = CLzssEncoder::EncodeLiterals(data.data(), data.size());
        EXPECT_EQ(Decode(literal, data.size()), data) << "case " << i;
    }
    EXPECT_LT(CLzssEncoder::Encode(std::vector<std::uint8_t>(100000, 0)).size(), 100000u / 8);
    EXPECT_LT(CLzssEncoder::Encode(Text(prose)).size(), prose.size() / 2);
}

TEST(Lzss, DecodedSizeBounds) {
    EXPECT_EQ(CLzss::MaxDecodedSize(0), 0u);
    EXPECT_EQ(CLzss::MaxDecodedSize(1), 144u);
    EXPECT_EQ(CLzss::MaxDecodedSize(17), 144u);
    EXPECT_EQ(CLzss::MaxDecodedSize(18), 288u);
    EXPECT_TRUE(IsPlausibleDecodedSize(0, 0));
    EXPECT_FALSE(IsPlausibleDecodedSize(1, 0));
    EXPECT_FALSE(IsPlausibleDecodedSize(145, 17));
    EXPECT_FALSE(IsPlausibleDecodedSize(0xFFFFFFF6u, 0x7FFFFFFFu));
    EXPECT_TRUE(IsPlausibleDecodedSize(0xFFFFFFF5u, 0x7FFFFFFFu));
    // The densest stream reaches the bound exactly.
    std::vector<std::uint8_t> zeros(144 * 10, 0);
    EXPECT_EQ(CLzss::MaxDecodedSize(CLzssEncoder::Encode(zeros).size()), zeros.size());
}
