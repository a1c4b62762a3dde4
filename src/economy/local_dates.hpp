#pragma once
// Calendar arithmetic on local date-times. Local times are treated as plain calendar values
// (no zone), so "one day later" is the same wall-clock time on the next date.

#include <cstdint>

#include "platform/core/saturating.hpp"
#include "platform/core/wall_clock.hpp"

namespace Tollerby::dates {

// Seconds of the calendar value since 1970-01-01 00:00:00 of the same calendar.
inline int64_t CalendarSeconds(const engine::LocalDateTime& dt) {
    return engine::UnixSecondsFromCivil(dt, 0);
}

inline engine::LocalDateTime FromCalendarSeconds(int64_t seconds) {
    return engine::CivilFromUnixMillis(engine::SaturatingMul(seconds, 1000), 0);
}

inline engine::LocalDateTime AddSeconds(const engine::LocalDateTime& dt, int64_t seconds) {
    return FromCalendarSeconds(engine::SaturatingAdd(CalendarSeconds(dt), seconds));
}

inline engine::LocalDateTime AddDays(const engine::LocalDateTime& dt, int64_t days) {
    return AddSeconds(dt, engine::SaturatingMul(days, 86'400));
}

// The same date at hh:mm:ss.
inline engine::LocalDateTime AtTime(const engine::LocalDateTime& dt, int hour, int minute = 0,
                                    int second = 0) {
    engine::LocalDateTime out = dt;
    out.hour = hour;
    out.minute = minute;
    out.second = second;
    out.millisecond = 0;
    return out;
}

inline engine::LocalDateTime Midnight(const engine::LocalDateTime& dt) {
    return AtTime(dt, 0);
}

}  // namespace Tollerby::dates
