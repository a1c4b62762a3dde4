/*
 * Checks that running boosts add up to a count that starts at one, that each boost ends by its own
 * ticket in any order, and that a personal boost is added on top.
 */
#include "economy/boost_manager.hpp"

#include <gtest/gtest.h>

namespace Tollerby {
namespace {

TEST(BoostManager, TicketsEndInAnyOrder) {
    BoostManager boost;
    EXPECT_EQ(boost.Count(), 1);
    const int32_t first = boost.Add();
    const int32_t second = boost.Add();
    EXPECT_NE(first, second);
    EXPECT_EQ(boost.Count(), 3);
    boost.Remove(first);
    EXPECT_EQ(boost.Count(), 2);
    boost.Remove(first);  // already ended
    EXPECT_EQ(boost.Count(), 2);
    boost.Remove(second);
    EXPECT_EQ(boost.Count(), 1);
    // The third ticket is 2 although no boost runs any more.
    EXPECT_EQ(boost.Add(), 2);  // tickets are never reused
}

TEST(BoostManager, LocalAddsAPersonalBoost) {
    BoostManager boost;
    boost.Add();
    EXPECT_EQ(boost.Local(0), 2);
    EXPECT_EQ(boost.Local(1), 3);
}

}  // namespace
}  // namespace Tollerby
