#include "economy/idle_save_state.hpp"

#include <algorithm>
#include <limits>

#include "economy/local_dates.hpp"
#include "economy/save_state.hpp"
#include "game/game_state.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/notify/notification_service.hpp"

namespace Tollerby {

// Texts of the daily reminders, by index. Emoji are spelled out by code point so the exact
// sequences (joiners, variation selectors) survive any editor.
const std::array<std::string_view, 10> IdleSaveState::dailyNotificationTitles = {
    "Hi there!",       "We miss you",
    "Hello my friend", "You are ready!",
    "Hey there!",      "Are you here?",
    "Breaking!",       "Come back!",
    "Hey hey hey",     "\U0001F477\u200D\u2642\uFE0F\U0001F477\u200D\u2642\uFE0F\U0001F477\u200D\u2642\uFE0F",
};

const std::array<std::string_view, 10> IdleSaveState::dailyNotificationBodies = {
    "Come back to build and get a prize \U0001F381\u2764\uFE0F",
    "How about building a new station? \u2692\U0001F682",
    "Constructors are waiting for job! "
    "\U0001F477\u200D\u2642\uFE0F\U0001F477\u200D\u2642\uFE0F\U0001F477\u200D\u2642\uFE0F",
    "Build your perfect station! \U0001F3D7",
    "only 5% can pass this level in 1 minute! \U0001F525",
    "We have a new challenge for you \U0001F525\U0001F525\U0001F525",
    "Help builders fix the problem \U0001F97A\u2764\uFE0F",
    "We really need your help! \U0001F63F",
    "Time to build!",
    "Are you ready for the new challenges?\U0001F682",
};

namespace {

constexpr int32_t kDailyCount = static_cast<int32_t>(IdleSaveState::dailyNotificationTitles.size());

engine::notify::Channel HighChannel(std::string_view id) {
    return {std::string(id), std::string(id), engine::notify::Importance::High,
            std::string(IdleSaveState::ChannelDescription)};
}

}  // namespace

IdleSaveState::IdleSaveState() : idleLastUpdated(UnixTimestampNow()) {}

int32_t IdleSaveState::UnixTimestampNow() {
    // The record holds a signed 32-bit count; a clock past its range is held at the edge
    // rather than wrapped into the past.
    const int64_t now = SaveState::Clock().UnixSeconds();
    return static_cast<int32_t>(
        std::clamp<int64_t>(now, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IdleSaveState::UpdateIdle(int32_t& seconds) {
    const int32_t now = UnixTimestampNow();
    const int32_t last = idleLastUpdated;
    EnqueueNotification();
    // In 64 bits: a stamp near either end of the range must not wrap the difference.
    const int64_t away = static_cast<int64_t>(now) - last;
    if (away < idleMinDurationSeconds) {
        // Too short, or the clock was set back: nothing is paid.
        seconds = 0;
        return false;
    }
    idleLastUpdated = now;
    seconds = static_cast<int32_t>(std::min<int64_t>(idleMaxDurationSeconds, away));
    return true;
}

void IdleSaveState::EnqueueNotification() {
    auto& service = GameState::CurrentWorld().services().notifications();
    service.CancelAll();
    IdleNotificationAndroid(idleMaxDurationSeconds);

    service.RegisterChannel(HighChannel(DailyChannelId));
    const engine::LocalDateTime first = dates::Midnight(SaveState::Instance().GetFirstOpenTime());
    SaveState::SaveInstance();
    const DailyStart start = ComputeDailyStart(SaveState::LocalNow(), first);
    engine::LocalDateTime fire = start.fire;
    int32_t index = start.index;
    for (int32_t i = 0; i < kDailyCount; ++i) {
        if (index >= kDailyCount) index = 0;
        SendAndroidNotification(DailyChannelId, dailyNotificationTitles[static_cast<size_t>(index)],
                                dailyNotificationBodies[static_cast<size_t>(index)], fire);
        fire = dates::AddDays(fire, 1);
        ++index;
    }
}

IdleSaveState::DailyStart IdleSaveState::ComputeDailyStart(const engine::LocalDateTime& now,
                                                           const engine::LocalDateTime& firstDay) {
    DailyStart start;
    // Whole days, truncated toward zero as a span of time counts them.
    start.days =
        static_cast<int32_t>((dates::CalendarSeconds(now) - dates::CalendarSeconds(firstDay)) / 86'400);
    const int32_t d = start.days;
    start.fire = dates::AtTime(now, 12);
    int32_t index = 0;
    if (now.hour <= 11 && d - 1 >= 0) {
        index = d - 1;
    } else {
        start.fire = dates::AddDays(start.fire, 1);
        // A clock up to 11 days before the first start gives d + 12; further back the same rule
        // goes on around the ten texts, so the index always stays inside them.
        index = d >= 0 ? d : d + 12;
    }
    start.index = ((index % kDailyCount) + kDailyCount) % kDailyCount;
    return start;
}

void IdleSaveState::IdleNotificationAndroid(int32_t seconds) {
    GameState::CurrentWorld().services().notifications().RegisterChannel(HighChannel(OfflineChannelId));
    SendAndroidNotification(OfflineChannelId, IDLE_TITLE, IDLE_BODY,
                            dates::AddSeconds(SaveState::LocalNow(), seconds));
}

void IdleSaveState::SendAndroidNotification(std::string_view channel, std::string_view title,
                                            std::string_view text, const engine::LocalDateTime& fireTime) {
    engine::notify::Notification n{std::string(channel), std::string(title), std::string(text), fireTime};
    n.fireTime.millisecond = 0;
    if (!GameState::CurrentWorld().services().notifications().Send(n))
        engine::log::Warn("reminder \"{}\" for {} was refused on channel {}", title, fireTime.ToText(),
                          channel);
}

}  // namespace Tollerby
