// The vectorised row kernels against the flooring blend they stand for.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/blend_rows.h"
#include "graphics/blend_tables.h"

namespace {

// The shift floors negative products: s 0, base 17, a 255 gives 17 + (-4335 >> 8) = 17 - 17 = 0.
int Floor8(int s, int base, int a) { return base + (((s - base) * a) >> 8); }
// The alpha minus lower, held at zero from below.
int Lowered(int o, int lower) { return o > lower ? o - lower : 0; }

TEST(BlendRows, MatchTheFlooringBlendForEveryLengthAndOffset) {
    std::mt19937 random(11);
    auto bytes = [&](int n) {
        std::vector<BYTE> v(static_cast<std::size_t>(n));
        for (BYTE& b : v) {
            unsigned r = random() % 8;
            // One byte in eight is 0 and one in eight is 255, so both ends of the range are tested
            // often.
            b = static_cast<BYTE>(r == 0 ? 0 : r == 1 ? 255 : random());  // extremes often
        }
        return v;
    };
    // Every length from 0 to 69 runs twenty random trials.
    for (int n = 0; n < 70; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            // Each buffer is one element longer than needed, so the kernels can start at offset 1.
            std::vector<BYTE> s = bytes(4 * n + 1), base = bytes(4 * n + 1), alpha = bytes(n + 1);
            const int a = static_cast<int>(random() % 256), lower = static_cast<int>(random() % 256);
            // Unaligned starts, in place as the blits use them.
            std::vector<BYTE> out = base;
            // The destination is also the base, matching the in-place use.
            FloorBlendRow(out.data() + 1, s.data() + 1, out.data() + 1, n, a);
            for (int i = 0; i < n; ++i) ASSERT_EQ(out[i + 1], Floor8(s[i + 1], base[i + 1], a)) << n << " " << i;

            out = base;
            FloorBlendRowPerByte(out.data() + 1, s.data() + 1, out.data() + 1, alpha.data() + 1, n, lower);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[i + 1], Floor8(s[i + 1], base[i + 1], Lowered(alpha[i + 1], lower))) << n << " " << i;

            out = base;
            // One alpha per four bytes, read from offset 0, so byte i uses alpha[i / 4].
            FloorBlendRowPerPixel32(out.data() + 1, s.data() + 1, out.data() + 1, alpha.data(), n, lower);
            for (int i = 0; i < 4 * n; ++i)
                ASSERT_EQ(out[i + 1], Floor8(s[i + 1], base[i + 1], Lowered(alpha[i / 4], lower))) << n << " " << i;
        }
    }
}

}  // namespace

namespace {

TEST(BlendRows, SixteenBitPlaneBlendMatchesTheLevelTables) {
    CBlendTables::BuildAll();
    std::mt19937 random(5);
    for (bool is555 : {false, true}) {
        const WORD(*table)[65536] = is555 ? g_alphaTable555 : g_alphaTable565;
        for (int n = 0; n < 40; ++n) {
            for (int trial = 0; trial < 200; ++trial) {
                std::vector<WORD> s(static_cast<std::size_t>(n) + 1), d(s.size());
                std::vector<BYTE> alpha(s.size());
                for (std::size_t i = 0; i < s.size(); ++i) {
                    s[i] = static_cast<WORD>(random());
                    d[i] = static_cast<WORD>(random());
                    unsigned r = random() % 6;
                    alpha[i] = static_cast<BYTE>(r == 0 ? 0 : r == 1 ? 255 : random());
                }
                // Every third trial uses a lower of 0.
                const int lower = trial % 3 == 0 ? 0 : static_cast<int>(random() % 256);
                std::vector<WORD> out = d;
                PlaneBlendRow16(reinterpret_cast<BYTE*>(out.data() + 1), reinterpret_cast<const BYTE*>(s.data() + 1),
                                alpha.data() + 1, n, lower, is555);
                for (int i = 1; i <= n; ++i) {
                    int e = alpha[i] - lower;
                    int level = e >> 3;
                    // e at or below 0 keeps d and e of 255 gives s. Otherwise the result is two
                    // table lookups, e.g. e 200 gives level 25 for s and 25 ^ 31 = 6 for d.
                    WORD want = e <= 0 ? d[i] : e == 255 ? s[i] : static_cast<WORD>(table[level][s[i]] + table[level ^ 31][d[i]]);
                    ASSERT_EQ(out[i], want) << (is555 ? "555 " : "565 ") << n << " " << i;
                }
            }
        }
    }
}

}  // namespace
