// The LZSS encoder, the exact inverse of the game's decoder: the ring starts
// zeroed and is written from 0xFEE, so the encoder may refer to the zeros before
// the data as well as to the last 4096 bytes of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CLzssEncoder {
public:
    static std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t size);
    static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& data) {
        return Encode(data.data(), data.size());
    }
    static std::vector<std::uint8_t> Encode(std::string_view data) {
        return Encode(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    // The stream that spells data as literals only.
    static std::vector<std::uint8_t> EncodeLiterals(const std::uint8_t* data, std::size_t size);
};
