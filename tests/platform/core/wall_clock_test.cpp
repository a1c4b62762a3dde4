/*
 * Checks the conversions between Unix time, civil date fields and their text form. One table
 * drives milliseconds to fields to text and back to seconds, another decides which dates the
 * parser accepts, and the last test feeds in times far outside years 1 to 9999, expecting the
 * nearer end of the calendar.
 */
#include "platform/core/wall_clock.hpp"

#include <gtest/gtest.h>

TEST(WallClock, CivilDatesRoundTripAcrossZonesAndLeapDays) {
    struct Case {
        int64_t unix;
        int offset;
        const char* text;
    };
    // Offsets are minutes added to UTC: 1798761599 with 60 lands in 2027 at 00:59:59. The -1 row
    // needs rounding down, because plain integer division of -1 by 86400 gives day 0 instead of
    // the day before.
    const Case cases[] = {
        {0, 0, "1970-01-01 00:00:00"},          {951782400, 0, "2000-02-29 00:00:00"},
        {1798761599, 0, "2026-12-31 23:59:59"}, {1798761599, 60, "2027-01-01 00:59:59"},
        {-1, 0, "1969-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        const engine::LocalDateTime dt = engine::CivilFromUnixMillis(c.unix * 1000, c.offset);
        EXPECT_EQ(dt.ToText(), c.text);
        EXPECT_EQ(engine::UnixSecondsFromCivil(dt, c.offset), c.unix);
        engine::LocalDateTime parsed;
        ASSERT_TRUE(engine::LocalDateTime::FromText(c.text, parsed));
        EXPECT_EQ(parsed.ToText(), c.text);
    }
    engine::LocalDateTime dt;
    EXPECT_FALSE(engine::LocalDateTime::FromText("2026-13-01 00:00:00", dt));
    EXPECT_FALSE(engine::LocalDateTime::FromText("yesterday", dt));
}

TEST(WallClock, ImpossibleDatesAreUnreadableNotRolledForward) {
    struct Case {
        const char* text;
        bool readable;
    };
    // Century years separate the full leap rule from "divisible by four": 1900 divides by 100 but
    // not by 400 and has no 29 February, while 2000 has one.
    const Case cases[] = {
        {"2026-02-31 10:00:00", false}, {"2026-04-31 10:00:00", false}, {"2026-02-29 10:00:00", false},
        {"2028-02-29 10:00:00", true},  {"1900-02-29 10:00:00", false}, {"2000-02-29 10:00:00", true},
        {"0000-01-01 00:00:00", false}, {"-999-01-01 00:00:00", false}, {"9999-12-31 23:59:59", true},
    };
    for (const Case& c : cases) {
        engine::LocalDateTime dt;
        EXPECT_EQ(engine::LocalDateTime::FromText(c.text, dt), c.readable) << c.text;
    }
}

TEST(WallClock, TimesBeyondTheCalendarStopAtItsEnds) {
    // No overflow at the extremes (UBSan checks), and the result is the nearest readable date.
    const int64_t extremes[] = {INT64_MAX, INT64_MIN, INT64_MAX - 1000, INT64_MIN + 1000};
    for (int64_t ms : extremes) {
        // Offsets run from UTC-12 to UTC+14. 840 minutes is 50,400,000 ms, so even INT64_MAX -
        // 1000 would overflow if the offset were added before the range is limited.
        for (int offset : {-720, 0, 840}) {
            const engine::LocalDateTime dt = engine::CivilFromUnixMillis(ms, offset);
            engine::LocalDateTime parsed;
            EXPECT_TRUE(engine::LocalDateTime::FromText(dt.ToText(), parsed)) << dt.ToText();
            EXPECT_EQ(dt.ToText(), ms > 0 ? "9999-12-31 23:59:59" : "0001-01-01 00:00:00");
        }
    }
}
