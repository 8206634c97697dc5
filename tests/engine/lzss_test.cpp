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
