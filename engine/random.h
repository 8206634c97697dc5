// The game's random numbers: MT19937 with the classic 69069 seeding.
#pragma once

#include <cstdint>

#include "engine/object_base.h"

class CRandom : public CPolymorphicBase {
public:
    static constexpr int kWords = 624;

    // Fills the words from seed (two 16-bit halves per word from the 69069 generator).
    void Seed(std::uint32_t seed);
    // The next tempered word; an unseeded generator first seeds itself with 4357.
    std::uint32_t Next();

    // Seeded state, for comparing against other implementations.
    const std::uint32_t* GetWords() const { return m_Words; }

private:
    void _Generate();

    std::uint32_t m_Words[kWords] = {};
    int m_Index = kWords + 1;  // 625: never seeded
};

// Seeds the C library's generator with 58931 once per process.
void SeedRandom();
