/*
 * Checks the tween curves by stepping them with Next and by sampling ValueAt at chosen times, with
 * exact integer results expected. The curves covered are linear, quadratic, logarithmic and their
 * negated forms. Steps keeps each value Next writes together with the finished flag it returns,
 * and Values drops the flags so whole sequences can be compared. The cases cover the falling
 * direction, ranges that need 64-bit arithmetic, a zero duration, and the call on which the
 * finished flag first appears.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/tween.h"

namespace {

// One result of Next: the value written and the flag returned. The defaulted == lets whole vectors
// of steps be compared in one expectation.
struct Step {
    int value;
    bool finished;
    bool operator==(const Step&) const = default;
};

// Calls Next repeatedly on the same tween, so its position advances between calls. s is
// zero-initialised, so the comparison never reads an indeterminate value.
std::vector<Step> Steps(CTweenBase& tween, int steps) {
    std::vector<Step> out;
    for (int i = 0; i < steps; ++i) {
        Step s{};
        s.finished = tween.Next(s.value);
        out.push_back(s);
    }
    return out;
}

std::vector<int> Values(const std::vector<Step>& steps) {
    std::vector<int> v;
    for (auto& s : steps) v.push_back(s.value);
    return v;
}

}  // namespace

TEST(Tween, LinearDeliversTheEndValueTwice) {
    CTween tween;
    tween.Start(0, 256, 10);
    auto steps = Steps(tween, 12);
    // Each step of 0 to 256 over 10 adds 25.6, truncated: step 3 gives 76 (76.8) and step 10 gives
    // 256. Next then returns 256 once more, and only that twelfth call reports finished.
    EXPECT_EQ(Values(steps), (std::vector<int>{0, 25, 51, 76, 102, 128, 153, 179, 204, 230, 256, 256}));
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(steps[i].finished) << i;
    EXPECT_TRUE(steps[11].finished);
    // Started again, the linear tween re-arms its repeat count.
    tween.Start(0, 256, 10);
    // After a restart, eleven calls again end without finished.
    EXPECT_FALSE(Steps(tween, 11).back().finished);
}

TEST(Tween, FallingAndWideRangesStayExact) {
    struct Case {
        int a, b;
        unsigned t, T;
        int expected;
    };
    // The cases require A + (B - A) * t / T in signed 64-bit arithmetic. For example, -2e9 to 2e9
    // at 1/2 has a difference of 4e9, which does not fit an int; half of it added to -2e9 gives 0.
    const Case cases[] = {
        {256, 0, 5, 10, 128},                   // falling: unsigned t*(B-A) would wrap
        {0, -640, 1, 3, -213},                  // truncates toward zero
        {-2000000000, 2000000000, 1, 2, 0},     // the difference needs 64 bits
        {2000000000, -2000000000, 3, 4, -1000000000},
    };
    for (const auto& c : cases) {
        CTween tween;
        tween.Start(c.a, c.b, c.T);
        int value = 0;
        EXPECT_FALSE(tween.ValueAt(value, c.t));
        EXPECT_EQ(value, c.expected) << c.a << "->" << c.b;
    }
}

// A duration of 0 is treated as 1: the first Next gives the start and the second already gives the
// end. The linear tween again needs one extra call before it reports finished.
TEST(Tween, DurationZeroActsAsOne) {
    CTween linear;
    linear.Start(5, 9, 0);
    EXPECT_EQ(Steps(linear, 3), (std::vector<Step>{{5, false}, {9, false}, {9, true}}));
    CQuadTween quad;
    quad.Start(5, 9, 0);
    EXPECT_EQ(Values(Steps(quad, 2)), (std::vector<int>{5, 9}));
}

// Over 0 to 100 in 80, the log curve is still 0 at t = 1 but has reached 84 at the midpoint, so
// most of the change comes early.
TEST(Tween, LogarithmicCurve) {
    CLogTween rising;
    rising.Start(0, 100, 80);
    int value = -1;
    rising.ValueAt(value, 0);
    EXPECT_EQ(value, 0);
    rising.ValueAt(value, 1);  // f = 1: still the start
    EXPECT_EQ(value, 0);
    rising.ValueAt(value, 40);
    EXPECT_EQ(value, 84);
    EXPECT_FALSE(rising.ValueAt(value, 80));
    EXPECT_EQ(value, 100);

    CLogTween falling;
    falling.Start(100, 0, 80);
    falling.ValueAt(value, 0);
    EXPECT_EQ(value, 100);
    falling.ValueAt(value, 40);
    EXPECT_EQ(value, 84);  // leaves the start slowly
    CLogTween flat;
    // With equal endpoints, every step stays at 7.
    flat.Start(7, 7, 5);
    for (int v : Values(Steps(flat, 7))) EXPECT_EQ(v, 7);
}

// The negated log curve mirrors the plain one: 16 at the midpoint is 100 minus the 84 the log
// tween gives there.
TEST(Tween, NegatedCurvesExchangeTheShapes) {
    CNegLogTween neg;
    neg.Start(0, 100, 80);  // rises with the falling shape: slowly at first
    std::vector<int> values = Values(Steps(neg, 81));
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[40], 16);
    EXPECT_EQ(values[80], 100);

    CNegQuadTween negQuad;
    negQuad.Start(0, 100, 10);  // rises fast, then brakes
    int value = 0;
    negQuad.Next(value);
    EXPECT_EQ(value, 1);  // -100 + trunc(99.99...): k is a float just below 100 / 8000^2
    for (int i = 1; i <= 5; ++i) negQuad.Next(value);
    // Six calls reach the midpoint, where 76 = 100 - 24 mirrors the quadratic tween's 24 at the
    // same time.
    EXPECT_EQ(value, 76);
}

TEST(Tween, QuadraticCurve) {
    CQuadTween quad;
    quad.Start(0, 100, 10);
    int value = 0;
    quad.ValueAt(value, 5);
    EXPECT_EQ(value, 24);  // k is a float just below 100 / 8000^2
    quad.SetCurve(100, 3.0f);  // the factor does not enter the curve
    quad.Start(0, 100, 10);
    quad.ValueAt(value, 5);
    EXPECT_EQ(value, 24);
    CQuadTween falling;
    falling.Start(100, 0, 10);
    falling.ValueAt(value, 5);
    // Falling from 100, the value at half time is also 24, so the falling direction has already
    // covered 76 of the range, the reverse of the rising shape.
    EXPECT_EQ(value, 24);
    // A whole-screen slide one update before its end.
    CQuadTween push;
    push.Start(0, 640, 30);
    push.ValueAt(value, 29);
    EXPECT_EQ(value, 597);
    // The eased push of the transitions: scale 4000, 640 down to 0 over 256.
    CQuadTween ease;
    ease.SetCurve(4000, 1.0f);
    ease.Start(640, 0, 256);
    // Pairs of time and expected value. Even at t = 0 the value is 639, not 640, and 0 is reached
    // at t = 255, one unit before the duration ends.
    const std::pair<unsigned, int> eased[] = {{0, 639}, {64, 359}, {128, 159}, {192, 39}, {224, 9}, {255, 0}};
    for (const auto& [t, v] : eased) {
        ease.ValueAt(value, t);
        EXPECT_EQ(value, v) << t;
    }
}

// From 0 to 10 over 3, the first run gives 10 * (t / 3)^2 truncated: 0, 1 (1.1), 4 (4.4), 10, and
// it needs a fifth call to finish. After Start again, the fourth call already reports finished,
// unlike the linear tween.
TEST(Tween, ACurvedTweenFinishesOneUpdateEarlierOnItsSecondRun) {
    CQuadTween quad;
    quad.Start(0, 10, 3);
    auto first = Steps(quad, 5);
    EXPECT_EQ(first, (std::vector<Step>{{0, false}, {1, false}, {4, false}, {10, false}, {10, true}}));
    quad.Start(0, 10, 3);
    auto second = Steps(quad, 4);
    EXPECT_EQ(second.back(), (Step{10, true}));
}
