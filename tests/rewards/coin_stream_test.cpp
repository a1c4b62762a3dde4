// Paying a claim as a stream of coins: every coin's value and how many there are.

#include "rewards/coin_stream.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Tollerby::Rvs {
namespace {

// Checks how CoinStream splits a claim into coins. This helper drains a stream into a vector, and
// the tests compare the number of coins, their values and their sum with the amount owed. The
// limit of 100,000 coins ends the loop even if Done never turns true, so such a stream fails on
// its count instead of hanging the run.
std::vector<int64_t> Stream(int64_t total, int32_t count) {
    CoinStream s(total, count);
    std::vector<int64_t> coins;
    while (!s.Done() && coins.size() < 100'000) coins.push_back(s.Next());
    return coins;
}

TEST(CoinStream, NinetyFiveOverTenCoinsIsTenNinesAndAFive) {
    const auto coins = Stream(95, 10);
    // An assertion that stops the test, because the loop below indexes the first ten coins.
    ASSERT_EQ(coins.size(), 11u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(coins[i], 9);
    EXPECT_EQ(coins.back(), 5);
}

struct StreamCase {
    const char* name;
    int64_t total;
    int32_t count;
    size_t coins;
    int64_t first, last;
};

class CoinStreamCases : public ::testing::TestWithParam<StreamCase> {};

TEST_P(CoinStreamCases, PaysTheWholeAmountAndNoMore) {
    const StreamCase& c = GetParam();
    const auto coins = Stream(c.total, c.count);
    ASSERT_EQ(coins.size(), c.coins);
    // A negative total owes nothing, so -50 is expected to sum to 0.
    EXPECT_EQ(std::accumulate(coins.begin(), coins.end(), int64_t{0}), std::max<int64_t>(c.total, 0));
    if (!coins.empty()) {
        EXPECT_EQ(coins.front(), c.first);
        EXPECT_EQ(coins.back(), c.last);
    }
}

// SevenDigits: 1,234,567 / 20 gives 61,728 a coin, twenty of them make 1,234,560, and a 21st
// carries the remaining 7.
INSTANTIATE_TEST_SUITE_P(Cases, CoinStreamCases,
                         ::testing::Values(StreamCase{"Nothing", 0, 10, 0, 0, 0},
                                           StreamCase{"Negative", -50, 10, 0, 0, 0},
                                           StreamCase{"BelowTheCoinCountPaysOnes", 4, 10, 4, 1, 1},
                                           StreamCase{"EvenSplit", 3000, 30, 30, 100, 100},
                                           StreamCase{"SevenDigits", 1'234'567, 20, 21, 61'728, 7},
                                           StreamCase{"NoCoinCountPaysAtOnce", 500, 0, 1, 500, 500}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Tollerby::Rvs
