/*
 * Checks CZlibBlock against blocks built directly with zlib: a zlib stream, then the uncompressed
 * length as four little-endian bytes, then a XOR over the first bytes. It also checks that Unpack
 * rejects damaged or implausible blocks. For CLzssCodec, the tests require Decode to produce
 * exactly the requested length and Encode output to decode back to its input.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "update/lzss_codec.h"
#include "update/zlib_block.h"

using trevlin::CLzssCodec;
using trevlin::CZlibBlock;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Deterministic for a given seed: about one byte in five is random and the rest are 'a' to 'c', so
// the data compresses well but is not uniform.
Bytes Text(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random() % 5 == 0 ? random() : 'a' + random() % 3);
    return out;
}

// A packed block made here with zlib itself: stream, length trailer, the head
// XORed with key (L >> 3) & 0xFF shifted left three bits per byte.
Bytes BlockByHand(const Bytes& data, int level) {
    // Sized to compressBound plus four bytes so the trailer fits; compress2 then reduces length to
    // the size of the actual stream.
    Bytes out(compressBound(data.size()) + 4);
    uLongf length = out.size();
    EXPECT_EQ(compress2(out.data(), &length, data.data(), data.size(), level), Z_OK);
    out.resize(length);
    // Appends the length low byte first, so 1000 (0x3E8) becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
    std::uint8_t key = static_cast<std::uint8_t>(out.size() >> 3);
    // Shifting the key left by three in eight bits empties it after three steps: a 45-byte block
    // starts with key 5, then 0x28, then 0x40, then 0. Only the first three bytes can change, even
    // though the loop runs up to 32.
    for (std::size_t i = 0; i < out.size() && i < 32; ++i, key = static_cast<std::uint8_t>(key << 3)) out[i] ^= key;
    return out;
}

}  // namespace

TEST(UpdatePackedBlock, PacksAsZlibWithTheTrailerAndTheScrambledHead) {
    for (std::size_t size : {1u, 40u, 70000u}) {
        Bytes data = Text(size, static_cast<unsigned>(size));
        CZlibBlock block;
        block.SetSource(data.data(), static_cast<std::uint32_t>(data.size()));
        ASSERT_TRUE(block.Pack(9));
        Bytes packed(block.GetPacked(), block.GetPacked() + block.GetPackedLength());
        EXPECT_EQ(packed, BlockByHand(data, 9)) << size;
        if (size == 1) {
            // A one-byte source gives a block shorter than 32 bytes, so the scramble loop runs
            // over the whole block, trailer included.
            EXPECT_LT(packed.size(), 32u);  // scrambled over its whole length, trailer included
        }

        Bytes input = packed;
        CZlibBlock reader;
        reader.SetInput(input.data(), static_cast<std::uint32_t>(input.size()));
        ASSERT_TRUE(reader.Unpack()) << size;
        EXPECT_EQ(Bytes(reader.GetUnpacked(), reader.GetUnpacked() + reader.GetUnpackedLength()), data);
        // Unpack must descramble the caller's buffer in place, so the input no longer equals the
        // packed bytes.
        EXPECT_NE(input, packed);  // unscrambled in place
    }
    CZlibBlock empty;
    std::uint8_t byte = 0;
    empty.SetSource(&byte, 0);
    // An empty source cannot be packed and leaves no packed buffer.
    EXPECT_FALSE(empty.Pack(9));
    EXPECT_EQ(empty.GetPacked(), nullptr);
}

TEST(UpdatePackedBlock, BrokenBlocksAreRefused) {
    Bytes data = Text(1000, 7);
    Bytes good = BlockByHand(data, 6);
    auto unpack = [](Bytes bytes) {
        CZlibBlock reader;
        reader.SetInput(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return reader.Unpack();
    };
    EXPECT_TRUE(unpack(good));
    // Four zero bytes are only a trailer with no stream in front of it.
    EXPECT_FALSE(unpack(Bytes(4, 0)));
    EXPECT_FALSE(unpack(Bytes()));
    // The claimed length is 1033 times the block's size, more than Unpack accepts for each stored
    // byte.
    Bytes huge = good;  // a length beyond 1032 bytes per stored byte, written over the real one
    std::uint32_t claim = 1033u * static_cast<std::uint32_t>(huge.size());
    for (int i = 0; i < 4; ++i) huge[huge.size() - 4 + i] = static_cast<std::uint8_t>(claim >> (8 * i));
    EXPECT_FALSE(unpack(huge));
    Bytes shortClaim = good;
    // Lowers the length's low byte by one, so the claim is 999 while the stream inflates to 1000
    // bytes.
    shortClaim[shortClaim.size() - 4] = static_cast<std::uint8_t>(shortClaim[shortClaim.size() - 4] - 1);
    EXPECT_FALSE(unpack(shortClaim));
    Bytes corrupt = good;
    // Byte 40 lies past the bytes the scramble can change, so this damages the zlib stream itself.
    corrupt[40] ^= 0x55;
    EXPECT_FALSE(unpack(corrupt));
}

TEST(UpdateLzss, TheToolDecodesExactlyTheExpectedLength) {
    // Three literals, then six bytes from ring position 4078: "abcabcabc".
    const Bytes stream = {0x07, 'a', 'b', 'c', 0xEE, 0xF3};
    CLzssCodec codec;
    std::uint8_t out[16] = {};
    // Decode returns the byte count only when the stream yields exactly the requested length, and
    // -1 otherwise.
    EXPECT_EQ(codec.Decode(stream.data(), 6, out, 9), 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 9), "abcabcabc");
    EXPECT_EQ(codec.Decode(stream.data(), 6, out, 8), -1);   // one byte too many
    EXPECT_EQ(codec.Decode(stream.data(), 6, out, 10), -1);  // one byte short
    EXPECT_EQ(codec.Decode(stream.data(), 5, out, 9), -1);   // the pair cut
    // An empty input decodes to 0 bytes rather than failing.
    EXPECT_EQ(codec.Decode(stream.data(), 0, out, 9), 0);
    // DecodeToBuffer returns the decoded count and keeps the bytes for GetOutput.
    EXPECT_EQ(codec.DecodeToBuffer(stream.data(), 6), 9);
    EXPECT_EQ(codec.GetOutput().size(), 9u);
}

TEST(UpdateLzss, EncodedStreamsDecodeBack) {
    CLzssCodec codec;
    Bytes small = Text(16, 1);
    // A 16-byte input yields 0 from Encode; every larger size below must give a positive length.
    EXPECT_EQ(codec.Encode(small.data(), 16), 0);
    for (std::size_t size : {17u, 5000u, 100000u}) {
        Bytes data = Text(size, static_cast<unsigned>(size));
        int length = codec.Encode(data.data(), static_cast<std::uint32_t>(size));
        ASSERT_GT(length, 0);
        Bytes stream = codec.GetOutput();
        if (size > 1000) {
            // Only the larger inputs are required to shrink.
            EXPECT_LT(stream.size(), size);
        }
        Bytes out(size);
        EXPECT_EQ(codec.Decode(stream.data(), static_cast<std::uint32_t>(stream.size()), out.data(),
                               static_cast<std::uint32_t>(size)),
                  static_cast<int>(size));
        EXPECT_EQ(out, data) << size;
    }
}
