/*
 * Checks that calendar arithmetic stops at the first or last second it can express instead of
 * overflowing.
 */
#include "economy/local_dates.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LocalDates, CalendarArithmeticSaturatesAtExtremeValues) {
    engine::LocalDateTime dt;
    ASSERT_TRUE(engine::LocalDateTime::FromText("2026-12-24 21:00:00", dt));
    EXPECT_EQ(Tollerby::dates::AddDays(dt, 1).ToText(), "2026-12-25 21:00:00");
    EXPECT_EQ(Tollerby::dates::AddDays(dt, -1).ToText(), "2026-12-23 21:00:00");
    // So many days cannot be turned into seconds within 64 bits, so the limit has to apply before
    // multiplying.
    EXPECT_EQ(Tollerby::dates::AddDays(dt, INT64_MAX).ToText(), "9999-12-31 23:59:59");
    EXPECT_EQ(Tollerby::dates::AddDays(dt, INT64_MIN).ToText(), "0001-01-01 00:00:00");
    EXPECT_EQ(Tollerby::dates::AddSeconds(dt, INT64_MAX).ToText(), "9999-12-31 23:59:59");
    EXPECT_EQ(Tollerby::dates::FromCalendarSeconds(INT64_MIN).ToText(), "0001-01-01 00:00:00");
}

}  // namespace
