#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A calendar date and time in the user's local zone, to the millisecond.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;

    // "2026-12-23 11:50:09": the text form used in saved records and log lines.
    std::string ToText() const;
    // Parses the ToText form; false when the text is not in it.
    static bool FromText(const std::string& text, LocalDateTime& out);
    auto operator<=>(const LocalDateTime&) const = default;
};

// The wall clock. Game logic reads the date and Unix time only through this interface,
// so tests and the headless driver can set it.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual int64_t UnixSeconds() const = 0;
    virtual int64_t UnixMilliseconds() const { return UnixSeconds() * 1000; }
    virtual LocalDateTime LocalNow() const = 0;
};

// The real clock and local time zone of the machine.
class SystemWallClock final : public IWallClock {
public:
    int64_t UnixSeconds() const override;
    int64_t UnixMilliseconds() const override;
    LocalDateTime LocalNow() const override;
};

// A clock that moves only when told; local time is UTC plus a fixed offset.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(int64_t unixMillis = 1'767'225'600'000LL, int utcOffsetMinutes = 0)
        : millis_(unixMillis), offsetMinutes_(utcOffsetMinutes) {}
    int64_t UnixSeconds() const override { return millis_ / 1000; }
    int64_t UnixMilliseconds() const override { return millis_; }
    LocalDateTime LocalNow() const override;

    void SetUnixSeconds(int64_t s) { millis_ = s * 1000; }
    void AdvanceMilliseconds(int64_t ms) { millis_ += ms; }
    void AdvanceSeconds(double s) { millis_ += static_cast<int64_t>(s * 1000.0); }

private:
    int64_t millis_;
    int offsetMinutes_;
};

// Converts Unix milliseconds plus a zone offset into a calendar date (proleptic Gregorian).
LocalDateTime CivilFromUnixMillis(int64_t unixMillis, int utcOffsetMinutes);
// Converts a calendar date back to Unix seconds, treating it as being in the given offset.
int64_t UnixSecondsFromCivil(const LocalDateTime& dt, int utcOffsetMinutes);

}  // namespace engine
