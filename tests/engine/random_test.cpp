#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/random.h"

namespace {

// Loads the generator's seeded words into std::mt19937 through its stream form
// (624 words, then the position; 624 means "regenerate before the next draw").
std::mt19937 ReferenceFrom(const CRandom& random) {
    std::stringstream state;
    for (int i = 0; i < CRandom::kWords; ++i) state << random.GetWords()[i] << ' ';
    state << CRandom::kWords;
    std::mt19937 reference;
    state >> reference;
    return reference;
}

}  // namespace

TEST(Random, MatchesTheStandardMersenneTwisterFromTheSameWords) {
    for (std::uint32_t seed : {0u, 1u, 4357u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        CRandom random;
        random.Seed(seed);
        std::mt19937 reference = ReferenceFrom(random);
        for (int i = 0; i < 10000; ++i) ASSERT_EQ(random.Next(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(Random, SeedingFillsTwoHalvesPerWordFromThe69069Generator) {
    CRandom random;
    random.Seed(1);
    // s = 1: high half 0x0000; s' = 69070 -> low half 0x0001; then s'' = 69069 * 69070 + 1.
    EXPECT_EQ(random.GetWords()[0], 0x00000001u);
    std::uint32_t s = 69069u * (69069u * 1u + 1u) + 1u;
    std::uint32_t expected = s & 0xFFFF0000u;
    s = 69069u * s + 1u;
    expected |= s >> 16;
    EXPECT_EQ(random.GetWords()[1], expected);
}

TEST(Random, AnUnseededGeneratorDrawsTheSequenceOfSeed4357) {
    CRandom unseeded;
    CRandom seeded;
    seeded.Seed(4357);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(unseeded.Next(), seeded.Next());
}

TEST(Random, SeedRandomSeedsTheCLibraryOnlyOnce) {
    SeedRandom();
    std::srand(777);
    int expected = std::rand();
    std::srand(777);
    SeedRandom();  // already done: the C library's sequence is left alone
    EXPECT_EQ(std::rand(), expected);
}
