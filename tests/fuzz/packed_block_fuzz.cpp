// The updater's packed blocks and its LZSS codec on any bytes: the input as a
// packed block; the input packed and unpacked again; the input after a 4-byte
// expected size as an LZSS stream; the input encoded and decoded again.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "update/lzss_codec.h"
#include "update/zlib_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFF) return 0;
    const auto length = static_cast<std::uint32_t>(size);
    {
        std::vector<std::uint8_t> input(data, data + size);
        trevlin::CZlibBlock block;
        block.SetInput(input.data(), length);
        if (block.Unpack() && static_cast<std::uint64_t>(block.GetUnpackedLength()) > 1032ull * length)
            __builtin_trap();
    }
    if (size > 0) {
        trevlin::CZlibBlock packer;
        packer.SetSource(data, length);
        if (!packer.Pack(6)) __builtin_trap();
        std::vector<std::uint8_t> packed(packer.GetPacked(), packer.GetPacked() + packer.GetPackedLength());
        trevlin::CZlibBlock reader;
        reader.SetInput(packed.data(), static_cast<std::uint32_t>(packed.size()));
        if (!reader.Unpack() || reader.GetUnpackedLength() != length ||
            std::memcmp(reader.GetUnpacked(), data, size) != 0)
            __builtin_trap();
    }

    auto codec = std::make_unique<trevlin::CLzssCodec>();
    if (size >= 4) {
        std::uint32_t expected = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                                 (static_cast<std::uint32_t>(data[2]) << 16) |
                                 (static_cast<std::uint32_t>(data[3]) << 24);
        // No stream gives more than 18 bytes for 2 stored ones.
        if (expected <= 9ull * (size - 4) + 144) {
            std::vector<std::uint8_t> out(expected);
            int n = codec->Decode(data + 4, length - 4, out.data(), expected);
            if (n != -1 && n != 0 && n != static_cast<int>(expected)) __builtin_trap();
        }
        int any = codec->DecodeToBuffer(data + 4, length - 4);
        if (any < -1 || static_cast<std::uint64_t>(any) > 9ull * (size - 4) + 144) __builtin_trap();
    }
    int stored = codec->Encode(data, length);
    if (size <= 16) {
        if (stored != 0) __builtin_trap();
        return 0;
    }
    if (stored <= 0) __builtin_trap();
    std::vector<std::uint8_t> stream = codec->GetOutput();
    std::vector<std::uint8_t> back(size);
    if (codec->Decode(stream.data(), static_cast<std::uint32_t>(stream.size()), back.data(), length) !=
            static_cast<int>(length) ||
        std::memcmp(back.data(), data, size) != 0)
        __builtin_trap();
    return 0;
}
