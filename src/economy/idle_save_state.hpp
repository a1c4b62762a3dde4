#pragma once
// Offline-time bookkeeping and the reminder schedule. `idleLastUpdated` is the `idle` member of
// the saved record and is stamped by every save, so the time away at start-up is the time since
// the game last ran. The reminders go through the local-notification service and are replaced
// wholesale at every start.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/wall_clock.hpp"

namespace Tollerby {

class IdleSaveState {
public:
    // Longest time away that is paid (5 hours); also the delay of the offline reminder.
    static constexpr int32_t idleMaxDurationSeconds = 18000;
    // Shortest time away that is paid (15 minutes).
    static constexpr int32_t idleMinDurationSeconds = 900;
    static constexpr std::string_view IDLE_TITLE = "Ramblewick are waiting you.";
    static constexpr std::string_view IDLE_BODY = "Let's build more building and earn some money!";
    static const std::array<std::string_view, 10> dailyNotificationTitles;
    static const std::array<std::string_view, 10> dailyNotificationBodies;

    static constexpr std::string_view OfflineChannelId = "Tollerby_OfflineEarning";
    static constexpr std::string_view DailyChannelId = "Tollerby_Daily";
    static constexpr std::string_view ChannelDescription = "Generic notifications";

    // Unix seconds (UTC) of the last save.
    int32_t idleLastUpdated = 0;

    // A new one is stamped with the current time.
    IdleSaveState();
    explicit IdleSaveState(int32_t lastUpdated) : idleLastUpdated(lastUpdated) {}

    // Whole seconds since 1970-01-01 UTC on the game's wall clock, truncated toward zero and
    // held to the signed 32-bit range.
    static int32_t UnixTimestampNow();

    // Reschedules the reminders, then measures the time away: false (seconds = 0) when less
    // than 15 minutes, including a clock set back; otherwise stamps now and gives the seconds
    // away, at most 5 hours. Saves the record (through the reminder schedule).
    bool UpdateIdle(int32_t& seconds);

    // Cancels every reminder and schedules the offline one and ten daily ones. Saves the record.
    void EnqueueNotification();
    // Registers the offline channel and schedules the offline reminder `seconds` from now.
    void IdleNotificationAndroid(int32_t seconds);
    // Sends one notification with the given title and text at `fireTime` (local) on `channel`.
    static void SendAndroidNotification(std::string_view channel, std::string_view title,
                                        std::string_view text, const engine::LocalDateTime& fireTime);

    // The daily schedule's first reminder for `now` given the first-open day `firstDay` (its
    // midnight): the fire time and the index of its texts. Exposed for the schedule's tests.
    struct DailyStart {
        engine::LocalDateTime fire;
        int32_t index = 0;
        int32_t days = 0;  // d, whole days from the first-open midnight to now
    };
    static DailyStart ComputeDailyStart(const engine::LocalDateTime& now,
                                        const engine::LocalDateTime& firstDay);

    bool operator==(const IdleSaveState&) const = default;
};

}  // namespace Tollerby
