// The puzzle's random generator: reproducible sequences and unbiased ranges.
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/Rng.h"

namespace puzzle {
namespace {

TEST(Rng, MatchesThePublishedXoshiro128StarStarSequence) {
    // FromState sets the four words directly, without seeding, so the outputs can be worked out by
    // hand: the first is rotl(2 * 5, 7) * 9 = 1280 * 9 = 11520.
    Rng rng = Rng::FromState({1, 2, 3, 4});
    EXPECT_EQ(rng.Next(), 11520u);
    EXPECT_EQ(rng.Next(), 0u);
    EXPECT_EQ(rng.Next(), 5927040u);
    EXPECT_EQ(rng.Next(), 70819200u);
}

// Values computed independently of this code (splitmix64 seeding, then xoshiro128**).
TEST(Rng, AFixedSeedGivesTheSameFirstValuesEverywhere) {
    Rng rng(12345);
    EXPECT_EQ(rng.Next(), 2314518269u);
    EXPECT_EQ(rng.Next(), 2498321016u);
    EXPECT_EQ(rng.Next(), 2055377852u);
    EXPECT_EQ(rng.Next(), 4042509560u);

    // xoshiro can never leave an all-zero state, so even seed 0 has to be spread into non-zero
    // words.
    Rng zero(0);
    EXPECT_EQ(zero.State(),
              (std::array<uint32_t, 4>{2065550767u, 3793791033u, 2713282036u, 1853398634u}));

    // Reseeding restarts the sequence, so these draws follow from the outputs above: 2314518269 *
    // 10 / 2^32 is about 5.39, which gives the first 5.
    rng.Seed(12345);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(rng.Range(0, 10));
    EXPECT_EQ(draws, (std::vector<int>{5, 5, 4, 9, 2, 1, 3, 8}));
}

TEST(Rng, RangeStaysInsideItsBoundsAndDrawsEveryValueAboutEquallyOften) {
    struct Case {
        int lo, hi;
    };
    for (const Case c : {Case{0, 3}, Case{-5, 2}, Case{10, 11}, Case{0, 11}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        Rng rng(99);
        const int span = c.hi - c.lo;
        // Scaled by the span so that each value expects 20000 hits in every case.
        const int draws = 20000 * span;
        std::vector<int> counts(span, 0);
        for (int i = 0; i < draws; ++i) {
            const int value = rng.Range(c.lo, c.hi);
            // These bounds must stop the test before the value is used as an index, or a stray one
            // would write outside counts.
            ASSERT_GE(value, c.lo);
            ASSERT_LT(value, c.hi);
            ++counts[value - c.lo];
        }
        // 20000 expected per value; 5 standard deviations is about 700.
        for (int count : counts) EXPECT_NEAR(count, 20000, 700);
    }
}

TEST(Rng, RangeOverTheWholeIntegerSpanAndAnEmptyRange) {
    Rng rng(7);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 64; ++i) {
        // The span here is 2^32 - 1, too large for a signed int, so Range can't hold hi - lo in
        // one.
        const int value = rng.Range(INT32_MIN, INT32_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
        EXPECT_LT(value, INT32_MAX);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    // An empty or reversed range gives back lo.
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Range(4, 1), 4);
}

}  // namespace
}  // namespace puzzle
