// The random effects (streaks, noise dissolve, ragged wipes) draw from the
// game's generator seeded with the tick count. With the clock fixed, the test
// works out the numbers itself, with its own MT19937 filled by the 69069
// generator (two 16-bit halves per word; not the standard library's seeding),
// and checks the frame's pixels against them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "tests/transitions/effect_kit.h"
#include "transitions/ragged_wipe_left_effect.h"
#include "transitions/ragged_wipe_right_effect.h"

using effects::CTrio;
using effects::Tag;

namespace {

class CTwister {
public:
    explicit CTwister(std::uint32_t seed) {
        for (auto& word : m_Mt) {
            word = seed & 0xFFFF0000u;
            seed = seed * 69069u + 1u;
            word |= seed >> 16;
            seed = seed * 69069u + 1u;
        }
    }
    std::uint32_t operator()() {
        if (m_Next == 624) {
            for (int k = 0; k < 624; ++k) {
                const std::uint32_t y = (m_Mt[k] & 0x80000000u) | (m_Mt[(k + 1) % 624] & 0x7FFFFFFFu);
                m_Mt[k] = m_Mt[(k + 397) % 624] ^ (y >> 1) ^ (y & 1u ? 0x9908B0DFu : 0u);
            }
            m_Next = 0;
        }
        std::uint32_t y = m_Mt[m_Next++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        return y ^ (y >> 18);
    }

private:
    std::uint32_t m_Mt[624];
    int m_Next = 624;
};

constexpr DWORD kTick = 0x5EED1234u;

}  // namespace

// The test's generator is MT19937 itself: loaded with the same 624 words, the
// standard library's engine gives the same numbers.
TEST(RandomEffects, TheTestsGeneratorIsMt19937WithTheOldSeeding) {
    std::stringstream state;
    std::uint32_t seed = kTick;
    for (int k = 0; k < 624; ++k) {
        std::uint32_t word = seed & 0xFFFF0000u;
        seed = seed * 69069u + 1u;
        word |= seed >> 16;
        seed = seed * 69069u + 1u;
        state << word << ' ';
    }
    state << 624;
    std::mt19937 engine;
    state >> engine;
    CTwister twister(kTick);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(twister(), engine()) << i;
}

// Noise dissolve: one number per pixel, in row order; the pixel is new when
// p - (number & 255) >= 0.
TEST(RandomEffects, NoiseDissolveFollowsTheGenerator) {
    for (int bpp : effects::kDepths)
        for (int p : {1, 100, 254}) {
            GetHeadlessBackend()->SetClock(kTick);
            CTrio s(23, 9, bpp);
            s.Run(5, p);
            CTwister twister(kTick);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 23; ++x) {
                    const bool isNew = p - static_cast<int>(twister() & 0xFF) >= 0;
                    ASSERT_EQ(s.target.Get(x, y), Tag(isNew ? 1 : 0, x, y, 23))
                        << bpp << " p=" << p << " " << x << "," << y;
                }
        }
}

// Streaks: row by row, a length c = number % u (at least 2) spreads source
// pixel t over c pixels centred on it, then t moves on by c / 2. Before the
// halfway point the old picture at level q = 256 - 2p, from it the new one at
// q = 2p - 256; u = 256 - q, a level of 0 counting as 1.
TEST(RandomEffects, StreaksFollowTheGenerator) {
    constexpr int kW = 300, kH = 4;
    for (int bpp : effects::kDepths)
        for (int p : {1, 90, 128, 200}) {
            GetHeadlessBackend()->SetClock(kTick);
            CTrio s(kW, kH, bpp);
            s.Run(4, p);
            const int which = p >= 128 ? 1 : 0;
            const int q = p >= 128 ? 2 * p - 256 : 256 - 2 * p;
            const unsigned u = static_cast<unsigned>(256 - (q < 1 ? 1 : q));
            CTwister twister(kTick);
            for (int y = 0; y < kH; ++y) {
                std::vector<int> from(kW, -1);
                for (int t = 0; t < kW;) {
                    int c = static_cast<int>(twister() % u);
                    if (c < 2) c = 2;
                    for (int x = t - c / 2; x < t - c / 2 + c && x < kW; ++x)
                        if (x >= 0) from[x] = t;
                    t += c / 2;
                }
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(s.target.Get(x, y), Tag(which, from[x], y, kW))
                        << bpp << " p=" << p << " " << x << "," << y;
            }
        }
}

// A row longer than 4096 pixels is smeared the same way (each pixel here holds
// its own column number).
TEST(RandomEffects, StreaksOfAVeryLongRowFollowTheGenerator) {
    constexpr int kW = 5000;
    GetHeadlessBackend()->SetClock(kTick);
    effects::CExactSurface target(kW, 1, 32), oldImage(kW, 1, 32), newImage(kW, 1, 32);
    for (int x = 0; x < kW; ++x) oldImage.Put(x, 0, static_cast<DWORD>(x));
    const RECT all{0, 0, kW, 1};
    TransitionEffectTable[4](&target, &oldImage, &newImage, all, all, all, all, 60);  // u = 120
    CTwister twister(kTick);
    std::vector<int> from(kW, -1);
    for (int t = 0; t < kW;) {
        int c = static_cast<int>(twister() % 120u);
        if (c < 2) c = 2;
        for (int x = std::max(t - c / 2, 0); x < t - c / 2 + c && x < kW; ++x) from[x] = t;
        t += c / 2;
    }
    for (int x = 0; x < kW; ++x) ASSERT_EQ(target.Get(x, 0), static_cast<DWORD>(from[x])) << x;
}

// Ragged wipes: the delays are the first 480 numbers % 600 of a generator
// seeded with the tick count when they are made; a row's front is the
// threshold less its delay, in bytes.
TEST(RandomEffects, RaggedWipeDelaysFollowTheGenerator) {
    GetHeadlessBackend()->SetClock(kTick);
    const CRaggedRowOffsets made;
    CTwister twister(kTick);
    std::vector<int> delays;
    for (int y = 0; y < 480; ++y) {
        delays.push_back(static_cast<int>(twister() % 600));
        ASSERT_EQ(made.At(y), delays.back()) << y;
    }
    CRaggedWipeRightEffect::GetInstance().GetRowOffsets() = made;
    CRaggedWipeLeftEffect::GetInstance().GetRowOffsets() = made;
    for (int bpp : {16, 32}) {
        const int b = bpp / 8;
        for (int effect : {29, 30}) {
            CTrio s(100, 12, bpp);
            s.Run(effect, 100);
            // 100 of 256 along the row plus a margin of 200 pixels.
            const long long threshold = (100LL * b + 200 * b) * (effect == 29 ? 100 : 156) / 256;
            for (int y = 0; y < 12; ++y) {
                const long long front = threshold - delays[y];
                const int lead = front <= 0 ? 0 : static_cast<int>((front + b - 1) / b);
                for (int x : {0, lead - 1, lead, lead + 1, 99}) {
                    if (x < 0 || x > 99) continue;
                    const bool leadPicture = x < lead;  // 29: new first; 30: old first
                    const int which = (effect == 29) == leadPicture ? 1 : 0;
                    EXPECT_EQ(s.target.Get(x, y), Tag(which, x, y, 100))
                        << effect << " at " << bpp << " " << x << "," << y;
                }
            }
        }
    }
}
