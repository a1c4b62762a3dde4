/*
 * Converts between Unix time, calendar fields and text, and implements the clocks' local time.
 * Dates pass through a count of days since 1970-01-01, which turns calendar arithmetic into
 * integer division. The system clock takes its local fields from the machine's time zone, while
 * the manual clock adds its fixed offset through CivilFromUnixMillis. Text is checked against the
 * calendar before any of it reaches the caller.
 */
#include "platform/core/wall_clock.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/saturating.hpp"

namespace engine {

namespace {
// Days since 1970-01-01 from a civil date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the year's end, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Division truncates towards zero, so negative days are shifted first to round down, which
    // keeps doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12; FromText tests that before it calls this.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The calendar the game reads and writes: years 1 to 9999, so four digits always suffice.
constexpr int kFirstYear = 1, kLastYear = 9999;
constexpr int64_t kFirstMillis = -62'135'596'800'000;  // 0001-01-01 00:00:00
constexpr int64_t kLastMillis = 253'402'300'799'999;   // 9999-12-31 23:59:59.999
}  // namespace

std::string LocalDateTime::ToText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool LocalDateTime::FromText(const std::string& text, LocalDateTime& out) {
    LocalDateTime dt;
    char tail = 0;
    // The extra %c makes the count 7 when anything follows the seconds, so trailing text is
    // refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &dt.year, &dt.month, &dt.day, &dt.hour,
                    &dt.minute, &dt.second, &tail) != 6)
        return false;
    // A date that does not exist (February 31) is unreadable, not rolled into the next month.
    if (dt.year < kFirstYear || dt.year > kLastYear || dt.month < 1 || dt.month > 12 || dt.day < 1 ||
        dt.day > DaysInMonth(dt.year, dt.month) || dt.hour < 0 || dt.hour > 23 || dt.minute < 0 ||
        dt.minute > 59 || dt.second < 0 || dt.second > 60)
        return false;
    // Written only once every check has passed, so a failed parse leaves the caller's value alone.
    out = dt;
    return true;
}

LocalDateTime CivilFromUnixMillis(int64_t unixMillis, int utcOffsetMinutes) {
    // Times beyond the calendar (a clock set absurdly far, a hostile saved value) stop at its ends.
    const int64_t ms = std::clamp(SaturatingAdd(unixMillis, static_cast<int64_t>(utcOffsetMinutes) * 60'000),
                                  kFirstMillis, kLastMillis);
    // Rounds down before 1970 too: -1 ms gives day -1 and a rest of 86'399'999, which is
    // 23:59:59.999 on 1969-12-31.
    int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    int64_t rest = ms - days * 86'400'000;
    LocalDateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / 3'600'000);
    dt.minute = static_cast<int>(rest / 60'000 % 60);
    dt.second = static_cast<int>(rest / 1000 % 60);
    dt.millisecond = static_cast<int>(rest % 1000);
    return dt;
}

int64_t UnixSecondsFromCivil(const LocalDateTime& dt, int utcOffsetMinutes) {
    const int64_t days =
        DaysFromCivil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day));
    // The offset is subtracted because local time is UTC plus it: 01:00 on 1970-01-01 at offset 60
    // gives 0. Milliseconds are dropped.
    return days * 86'400 + dt.hour * 3600 + dt.minute * 60 + dt.second -
           static_cast<int64_t>(utcOffsetMinutes) * 60;
}

int64_t SystemWallClock::UnixSeconds() const {
    return UnixMilliseconds() / 1000;
}

int64_t SystemWallClock::UnixMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemWallClock::LocalNow() const {
    // One reading supplies both the seconds and the milliseconds, so the two cannot come from
    // different moments.
    const int64_t ms = UnixMilliseconds();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    LocalDateTime dt;
    dt.year = local.tm_year + 1900;
    dt.month = local.tm_mon + 1;
    dt.day = local.tm_mday;
    dt.hour = local.tm_hour;
    dt.minute = local.tm_min;
    dt.second = local.tm_sec;
    dt.millisecond = static_cast<int>(ms % 1000);
    return dt;
}

LocalDateTime ManualWallClock::LocalNow() const {
    return CivilFromUnixMillis(millis_, offsetMinutes_);
}

}  // namespace engine
