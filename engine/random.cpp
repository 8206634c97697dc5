/*
 * Seed fills the 624 state words, _Generate refills them all at once, and Next tempers one word
 * per call, regenerating when the index reaches the end.
 */
#include "engine/random.h"

#include <cstdlib>

#include "engine/critical_section.h"

void CRandom::Seed(std::uint32_t seed) {
    for (auto& word : m_Words) {
        // Each word takes the upper 16 bits of two successive 69069 steps.
        word = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        word |= (seed & 0xFFFF0000u) >> 16;
        seed = 69069u * seed + 1u;
    }
    // Setting kWords makes the next call to Next regenerate rather than reseed.
    m_Index = kWords;
}

void CRandom::_Generate() {
    constexpr int kM = 397;
    constexpr std::uint32_t kUpper = 0x80000000u;
    constexpr std::uint32_t kLower = 0x7FFFFFFFu;
    constexpr std::uint32_t kMatrix = 0x9908B0DFu;
    auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        std::uint32_t y = (a & kUpper) | (b & kLower);
        return c ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    };
    int k = 0;
    // The three loops split k + 397 around the end of the array: the first 227 words read ahead
    // directly, the rest wrap, and the last word mixes with word 0.
    for (; k < kWords - kM; ++k) m_Words[k] = mix(m_Words[k], m_Words[k + 1], m_Words[k + kM]);
    for (; k < kWords - 1; ++k) m_Words[k] = mix(m_Words[k], m_Words[k + 1], m_Words[k + kM - kWords]);
    m_Words[kWords - 1] = mix(m_Words[kWords - 1], m_Words[0], m_Words[kM - 1]);
    m_Index = 0;
}

std::uint32_t CRandom::Next() {
    if (m_Index >= kWords) {
        if (m_Index == kWords + 1) Seed(4357);
        _Generate();
    }
    std::uint32_t y = m_Words[m_Index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void SeedRandom() {
    static CCriticalSection lock;
    static bool seeded = false;
    // The lock makes the once-only check hold across threads.
    CCriticalLock hold(lock);
    if (seeded) return;
    seeded = true;
    std::srand(58931);
}
