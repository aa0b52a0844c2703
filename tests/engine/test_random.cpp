// Tests of the shared generator: repeatable sequences, pinned values, bounds and fairness.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<int> Draws(int seed, int count) {
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

TEST(Random, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    EXPECT_EQ(Draws(3072021, 50), Draws(3072021, 50));
    EXPECT_NE(Draws(3072021, 50), Draws(3072022, 50));
}

// Pinned from an independent implementation of splitmix32 + xoshiro128**: a change of the
// algorithm, of the seeding or of the bounded draw changes every daily puzzle, and must show.
TEST(Random, FirstValuesForAKnownSeedArePinned) {
    Random::InitState(42);
    const Random::State state = Random::state();
    EXPECT_EQ(state.s[0], 0x3805ea2cu);
    EXPECT_EQ(state.s[1], 0xeb5cd984u);
    EXPECT_EQ(state.s[2], 0x1327aacbu);
    EXPECT_EQ(state.s[3], 0xc5ba443du);

    EXPECT_EQ(Draws(42, 5), (std::vector<int>{660615, 126880, 111701, 814939, 79105}));

    Random::InitState(42);
    EXPECT_FLOAT_EQ(Random::value(), 0.66061574f);
    EXPECT_FLOAT_EQ(Random::value(), 0.12688006f);
    EXPECT_FLOAT_EQ(Random::value(), 0.11170191f);

    Random::InitState(-7);
    std::vector<int> negative;
    for (int i = 0; i < 5; ++i) negative.push_back(Random::Range(-50, 50));
    EXPECT_EQ(negative, (std::vector<int>{45, -14, -16, -16, 46}));
}

TEST(Random, SavedStateResumesTheSequence) {
    Random::InitState(9);
    Random::Range(0, 10);
    const Random::State saved = Random::state();
    const std::vector<int> expected = {Random::Range(0, 100), Random::Range(0, 100),
                                       Random::Range(0, 100)};
    Random::InitState(1234);
    Random::SetState(saved);
    EXPECT_EQ(
        (std::vector<int>{Random::Range(0, 100), Random::Range(0, 100), Random::Range(0, 100)}),
        expected);
}

TEST(Random, AllZeroStateIsRefused) {
    Random::InitState(5);
    const Random::State before = Random::state();
    Random::SetState(Random::State{{0, 0, 0, 0}});
    const Random::State after = Random::state();
    EXPECT_EQ(std::vector<uint32_t>(after.s, after.s + 4),
              std::vector<uint32_t>(before.s, before.s + 4));
}

TEST(Random, IntRangeIncludesTheLowerBoundAndExcludesTheUpper) {
    Random::InitState(1);
    bool sawMin = false;
    bool sawTopValue = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        sawTopValue |= v == 6;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTopValue);
}

TEST(Random, EmptyOrReversedIntRangeGivesTheLowerBound) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -8), -3);
}

TEST(Random, WidestIntRangeStaysInBounds) {
    Random::InitState(77);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

// Modular inverse of an odd number modulo 2^32 (Newton's iteration).
uint32_t Inverse(uint32_t a) {
    uint32_t x = a;
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// A state whose next raw output is `output`: xoshiro128** outputs rotl(s1 * 5, 7) * 9, which
// depends on s1 alone and can be solved for it.
Random::State StateGiving(uint32_t output) {
    const uint32_t rotated = output * Inverse(9);
    const uint32_t product = (rotated >> 7) | (rotated << 25);
    return Random::State{{1, product * Inverse(5), 2, 3}};
}

TEST(Random, FloatRangeReachesBothBounds) {
    Random::SetState(StateGiving(0xFFFFFFFFu));
    EXPECT_EQ(Random::value(), 1.0f);
    Random::SetState(StateGiving(0xFFFFFFFFu));
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);

    Random::SetState(StateGiving(0));
    EXPECT_EQ(Random::value(), 0.0f);
    Random::SetState(StateGiving(0));
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
}

TEST(Random, FloatRangeStaysBetweenTheBoundsInEitherOrder) {
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        const float w = Random::Range(4.0f, -4.0f);
        ASSERT_GE(w, -4.0f);
        ASSERT_LE(w, 4.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

// Proportions far from the expected share are a biased mapping, not bad luck: with 60000
// draws the chance of a deviation of 5 % of the expected count is below one in a million.
TEST(Random, IntDrawsAreEvenlySpread) {
    Random::InitState(2024);
    constexpr int kDraws = 60000;
    for (const int span : {3, 4, 7}) {
        std::vector<int> counts(static_cast<size_t>(span), 0);
        for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(Random::Range(0, span))];
        const double expected = static_cast<double>(kDraws) / span;
        for (int c : counts) EXPECT_NEAR(c, expected, expected * 0.05) << "span " << span;
    }
}

TEST(Random, FloatDrawsAreEvenlySpread) {
    Random::InitState(99);
    constexpr int kDraws = 40000;
    std::vector<int> quarters(4, 0);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        sum += v;
        ++quarters[std::min(3, static_cast<int>(v * 4))];
    }
    for (int q : quarters) EXPECT_NEAR(q, kDraws / 4.0, kDraws / 4.0 * 0.05);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace engine
